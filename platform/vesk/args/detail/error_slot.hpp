#pragma once
// The slot a conversion from matches leaves its error in: records, tables and the sets' own
// conversions all fill the same one.

#include <memory>
#include <utility>

#include <vesk/abi.hpp>
#include <vesk/args/error.hpp>

namespace vesk::args::inline VESK_ABI::detail {

/// Where a conversion puts the error that stops it. On the heap, since through the parser no
/// conversion fails: the common path only carries a null pointer.
using ErrorSlot = std::unique_ptr<Error>;

inline void set_error(ErrorSlot& slot, Error error) {
  slot = std::make_unique<Error>(std::move(error));
}

}  // namespace vesk::args::inline VESK_ABI::detail
