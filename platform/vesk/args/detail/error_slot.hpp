#pragma once
// The slot a conversion from matches leaves its error in: records, tables and the sets' own
// conversions all fill the same one.

#include <memory>
#include <string_view>

#include <vesk/abi.hpp>
#include <vesk/args/error.hpp>

namespace vesk::args::inline VESK_ABI::detail {

/// Where a conversion puts the error that stops it. On the heap, since through the parser no
/// conversion fails: the common path only carries a null pointer.
using ErrorSlot = std::unique_ptr<Error>;

// Out of line: every row that can fail calls these, and an error's move inlined in each cost
// every unit that converts records compile time, for a path only hand-made matches take.
void set_error(ErrorSlot& slot, Error error);
/// The error of a member that must have a value and got none: it names the argument's id.
void set_missing_argument(ErrorSlot& slot, std::string_view id);

}  // namespace vesk::args::inline VESK_ABI::detail
