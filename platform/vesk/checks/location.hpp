#pragma once
// A source position captured at a call site, with or without <source_location> in the library.

#include <version>
#if __has_include(<source_location>)
#include <source_location>

#include <vesk/abi.hpp>
#endif

namespace vesk::checks::inline VESK_ABI {

/// File, line and column of a call site. `current()` as a default argument yields the caller's
/// position, as `std::source_location::current()` does (whose own support some standard
/// libraries lack under some compilers).
struct SourceLocation {
  const char* file = "";
  unsigned line = 0;
  unsigned column = 0;

#if defined(__cpp_lib_source_location)
  static constexpr SourceLocation current(
      std::source_location where = std::source_location::current()) noexcept {
    return {where.file_name(), static_cast<unsigned>(where.line()),
            static_cast<unsigned>(where.column())};
  }
#else
  static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                          unsigned line = __builtin_LINE(),
                                          unsigned column = __builtin_COLUMN()) noexcept {
    return {file, line, column};
  }
#endif
};

}  // namespace vesk::checks::inline VESK_ABI
