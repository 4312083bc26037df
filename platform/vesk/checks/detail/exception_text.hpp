#pragma once
// How reports name what a check threw.

#include <string>
#include <typeinfo>

#include <vesk/abi.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

/// `type`'s name demangled (`std::runtime_error`), or as the compiler gives it where it cannot
/// be demangled.
std::string type_name(const std::type_info& type);

/// The type of the exception being handled, as the compiler names it in source; "unknown"
/// where that cannot be told.
std::string current_exception_type();

/// The exception being handled: "exception of type T: WHAT" (": WHAT" for a `std::exception`
/// only).
std::string exception_description();

/// The exception being handled, as a failure message: "uncaught exception of type T: WHAT"
/// (": WHAT" for a `std::exception` only).
std::string uncaught_exception_text();

}  // namespace vesk::checks::inline VESK_ABI::detail
