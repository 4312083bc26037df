/*
 * Builds and concludes the failures of the exception assertions whose templates catch the
 * exception. The functions that inspect a thrown object rethrow the current exception to learn its
 * type, so they must run while a handler is active. Each failure text starts with the expectation,
 * then says what was thrown, and is handed to conclude together with the fatal flag.
 */
#include <vesk/checks/throws.hpp>

#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>

#if defined(__GNUC__) || defined(__clang__)
#include <cxxabi.h>
#endif

#include <vesk/checks/detail/exception_text.hpp>
#include <vesk/checks/skip.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

namespace {

// The message an exception carries: `what()`, a failure's message, a thrown text.
std::optional<std::string> current_exception_message() {
  // A bare throw with no exception being handled ends the program, so this may be called only from
  // within a handler.
  try {
    throw;
  } catch (const Failure& failure) {
    return failure.message();
  } catch (const std::exception& error) {
    const char* what = error.what();
    return std::string(what != nullptr ? what : "");
  } catch (const std::string& text) {
    return text;
  } catch (const char* text) {
    // A null pointer leaves the handler without returning and ends at nullopt, as a thrown int
    // does, so no message line is printed.
    if (text != nullptr) return std::string(text);
  } catch (...) {
  }
  return std::nullopt;
}

std::string expectation(Expected expected, const std::type_info* type) {
  switch (expected) {
    case Expected::nothing:
      return "throws nothing";
    case Expected::anything:
      return "throws";
    case Expected::type:
      break;
  }
  // The type is dereferenced only here; for the other two expectations the callers may pass null.
  return "throws " + type_name(*type);
}

void append_thrown(std::string& message, const std::string& type, const char* what) {
  message += "\n  thrown: " + type;
  // Null means there is no message and drops the line, while an empty text still gets one.
  if (what != nullptr) {
    message += "\n message: ";
    print_text(message, what);
  }
}

}  // namespace

bool threw(bool fatal, Expected expected, const std::type_info* type, std::string_view note,
           SourceLocation where) {
  // Sorts out the check's own control flow before anything is judged. A Failure or Skipped leaves
  // this function unchanged, even when any exception would have satisfied the assertion.
  try {
    throw;
  } catch (const Failure&) {
    throw;
  } catch (const Skipped&) {
    throw;
  } catch (...) {
  }
  if (expected == Expected::anything) return true;
  // The inner handler has ended, but the caller's is still active, so the exception is again the
  // current one and can be examined further.
  const std::optional<std::string> what = current_exception_message();
  std::string message = assertion_failed(expectation(expected, type), note);
  append_thrown(message, current_exception_type(), what ? what->c_str() : nullptr);
  conclude(fatal, std::move(message), where);
  return false;
}

bool threw_nothing(bool fatal, const std::type_info* type, std::string_view note,
                   SourceLocation where) {
  std::string message = assertion_failed(
      expectation(type != nullptr ? Expected::type : Expected::anything, type), note);
  message += "\n  thrown: nothing";
  conclude(fatal, std::move(message), where);
  return false;
}

bool refused(bool fatal, const std::type_info& expected, const std::type_info& thrown,
             const char* message, const std::string* description, const std::string& explanation,
             std::string_view note, SourceLocation where) {
  std::string text = assertion_failed(expectation(Expected::type, &expected), note);
  // A null description marks a predicate, which has nothing to say about what it wanted. A matcher
  // does, so there the message is left out of the thrown part and shown as the actual value
  // against the description.
  if (description == nullptr) {
    append_thrown(text, type_name(thrown), message);
    text += "\n   which: does not pass the check";
  } else {
    append_thrown(text, type_name(thrown), nullptr);
    std::string actual;
    print_text(actual, message != nullptr ? message : "");
    append_expected(text, Subject::message, *description, actual, explanation);
  }
  conclude(fatal, std::move(text), where);
  return false;
}

}  // namespace vesk::checks::inline VESK_ABI::detail
