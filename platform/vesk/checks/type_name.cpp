/*
 * Turns type information and the exception being handled into readable text for reports. Names go
 * through the demangler where the compiler offers one and otherwise stay as the implementation
 * gives them. The description adds the exception's message to its type and must be asked for
 * inside a handler, because it rethrows.
 */
#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#if defined(__GNUC__) || defined(__clang__)
#include <cxxabi.h>
#endif

#include <vesk/checks/declaration.hpp>
#include <vesk/checks/detail/exception_text.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

namespace {

std::string demangled(const char* name) {
#if defined(__GNUC__) || defined(__clang__)
  int status = 0;
  // The demangler allocates its result with malloc, so it has to be released with free, not
  // delete.
  const std::unique_ptr<char, void (*)(void*)> readable(
      abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
  if (status == 0 && readable) return readable.get();
#endif
  return name;
}

}  // namespace

std::string type_name(const std::type_info& type) {
  return demangled(type.name());
}

std::string current_exception_type() {
#if defined(__GNUC__) || defined(__clang__)
  if (const std::type_info* type = abi::__cxa_current_exception_type()) return type_name(*type);
#endif
  return "unknown";
}

std::string exception_description() {
  std::string text = "exception of type " + current_exception_type();
  try {
    throw;
  } catch (const std::exception& error) {
    const char* what = error.what();
    // A null or empty message adds nothing, so the text ends after the type without a dangling
    // colon.
    if (what != nullptr && *what != '\0') {
      text += ": ";
      text += what;
    }
  } catch (...) {
  }
  return text;
}

std::string uncaught_exception_text() {
  return "uncaught " + exception_description();
}

}  // namespace vesk::checks::inline VESK_ABI::detail
