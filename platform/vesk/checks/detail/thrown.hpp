#pragma once
// The names of types as programs spell them, for failures that show what was thrown.

#include <string>
#include <typeinfo>

#include <vesk/abi.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

/// `type`'s name demangled (`std::runtime_error`), or as the compiler gives it where it cannot
/// be demangled.
std::string type_name(const std::type_info& type);

/// The name of the type of the exception being handled; "unknown" where it cannot be told.
std::string current_exception_type();

}  // namespace vesk::checks::inline VESK_ABI::detail
