#pragma once
// The slot a conversion from matches leaves its error in: records and tables both fill one.

#include <memory>
#include <utility>

#include <vesk/abi.hpp>
#include <vesk/args/error.hpp>

namespace vesk::args::inline VESK_ABI::detail {

/// Where a conversion puts the error that stops it. On the heap, since through the parser no
/// conversion fails: the common path only carries a null pointer.
struct ErrorSlot {
  std::unique_ptr<Error> error;
  void set(Error e) { error = std::make_unique<Error>(std::move(e)); }
};

}  // namespace vesk::args::inline VESK_ABI::detail
