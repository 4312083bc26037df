#pragma once
// Assertions about exceptions: that a call throws, throws a given type, or throws nothing.
//
//     expect_throws<std::invalid_argument>([] { parse_size("12x"); });
//     expect_throws<std::invalid_argument>([] { parse_size("12x"); }, contains("12x"));
//     expect_throws<ParseError>([] { parse("(1"); },
//                               [](const ParseError& error) { expect_eq(error.column, 3); });
//     expect_no_throw([] { parse_size("12k"); });
//
// A `Failure` from an assertion inside the call (`require`, `fail`) is the check's own abort,
// not what is asserted: it goes through, unless `Failure` is the type asked for.

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include <vesk/abi.hpp>
#include <vesk/checks/expect.hpp>
#include <vesk/checks/matchers.hpp>

namespace vesk::checks::inline VESK_ABI {

namespace detail {

/// `expect_throws`' type when no type is named: any exception will do.
struct AnyException {};
/// `expect_throws` without a check of what it caught.
struct NoCheck {};

enum class Expected : unsigned char { anything, type, nothing };

/// Called in a handler of whatever is not the expected type: rethrows a `Failure`; else true
/// for `Expected::anything`, and for the others the failure concluded ("assertion `throws
/// TYPE` failed" or "assertion `throws nothing` failed", then "  thrown: " with the exception's
/// type and " message: " with its message, where it has one).
bool threw(bool fatal, Expected expected, const std::type_info* type, std::string_view note,
           SourceLocation where);
/// The failure concluded when nothing was thrown ("  thrown: nothing"); `type` null for any.
bool threw_nothing(bool fatal, const std::type_info* type, std::string_view note,
                   SourceLocation where);
/// The failure concluded when the caught exception failed its check: a matcher of its message
/// (`description` and `explanation` of it) or, with `description` null, a predicate.
bool refused(bool fatal, const std::type_info& expected, const std::type_info& thrown,
             const char* message, const std::string* description, const std::string& explanation,
             std::string_view note, SourceLocation where);

template <class E>
const char* message_of(const E& error) {
  if constexpr (requires { error.what(); }) {
    return error.what();
  } else {
    return nullptr;
  }
}

// A check of the caught exception: a matcher of its message (`what()`), or a function of it
// that returns whether it passes, or asserts and returns nothing.
template <class Check, class E>
concept exception_check =
    !std::is_same_v<E, AnyException> && ((matcher<Check> &&
                                          requires(const E& error) {
                                            { error.what() } -> std::convertible_to<const char*>;
                                          }) ||
                                         std::invocable<const Check&, const E&>);

template <bool Fatal, class E, class Check>
bool check_caught(const E& error, const Check& check, std::string_view note, SourceLocation where) {
  if constexpr (std::is_same_v<Check, NoCheck>) {
    return true;
  } else if constexpr (matcher<Check>) {
    const char* what = error.what();
    const std::string_view message = what != nullptr ? what : "";
    if (check.matches(message)) return true;
    std::string description;
    check.describe(description);
    std::string explanation;
    detail::explain(explanation, check, message);
    return refused(Fatal, typeid(E), typeid(error), what, &description, explanation, note, where);
  } else if constexpr (std::is_void_v<std::invoke_result_t<const Check&, const E&>>) {
    check(error);
    return true;
  } else {
    if (static_cast<bool>(check(error))) return true;
    return refused(Fatal, typeid(E), typeid(error), message_of(error), nullptr, {}, note, where);
  }
}

template <class E, bool Fatal, class F, class Check>
bool throws(F& callable, const Check& check, std::string_view note, SourceLocation where) {
  if constexpr (std::is_same_v<E, AnyException>) {
    try {
      static_cast<void>(callable());
    } catch (...) {
      return threw(Fatal, Expected::anything, nullptr, note, where);
    }
    return threw_nothing(Fatal, nullptr, note, where);
  } else {
    try {
      static_cast<void>(callable());
    } catch (const E& error) {
      return check_caught<Fatal>(error, check, note, where);
    } catch (...) {
      return threw(Fatal, Expected::type, &typeid(E), note, where);
    }
    return threw_nothing(Fatal, &typeid(E), note, where);
  }
}

template <bool Fatal, class F>
bool throws_nothing(F& callable, std::string_view note, SourceLocation where) {
  try {
    static_cast<void>(callable());
    return true;
  } catch (...) {
    return threw(Fatal, Expected::nothing, nullptr, note, where);
  }
}

}  // namespace detail

/// `expect_throws<E>(callable)`: true when calling `callable` throws an `E` (or a type derived
/// from it); else records "assertion `throws E` failed" with what was thrown instead, its type
/// and message, or "  thrown: nothing". Without `E`, any exception will do.
template <class E = detail::AnyException, class F>
requires std::invocable<F&>
bool expect_throws(F&& callable, Note note = {}, SourceLocation where = SourceLocation::current()) {
  return detail::throws<E, false>(callable, detail::NoCheck{}, note.text(), where);
}
/// `expect_throws<E>(callable, check)`: the same, and the caught `E` passes `check`: a matcher
/// of its message (`contains("12x")`), or a function of `const E&` that returns whether it
/// passes or asserts on it itself.
template <class E, class F, class Check>
requires std::invocable<F&> && detail::exception_check<Check, E>
bool expect_throws(F&& callable, const Check& check, Note note = {},
                   SourceLocation where = SourceLocation::current()) {
  return detail::throws<E, false>(callable, check, note.text(), where);
}

/// `require_throws<E>(...)`: the same, aborting the check.
template <class E = detail::AnyException, class F>
requires std::invocable<F&>
bool require_throws(F&& callable, Note note = {},
                    SourceLocation where = SourceLocation::current()) {
  return detail::throws<E, true>(callable, detail::NoCheck{}, note.text(), where);
}
template <class E, class F, class Check>
requires std::invocable<F&> && detail::exception_check<Check, E>
bool require_throws(F&& callable, const Check& check, Note note = {},
                    SourceLocation where = SourceLocation::current()) {
  return detail::throws<E, true>(callable, check, note.text(), where);
}

/// `expect_no_throw(callable)`: true when calling `callable` throws nothing; else records
/// "assertion `throws nothing` failed" with the type and message of what it threw.
template <class F>
requires std::invocable<F&>
bool expect_no_throw(F&& callable, Note note = {},
                     SourceLocation where = SourceLocation::current()) {
  return detail::throws_nothing<false>(callable, note.text(), where);
}
/// `require_no_throw(callable)`: the same, aborting the check.
template <class F>
requires std::invocable<F&>
bool require_no_throw(F&& callable, Note note = {},
                      SourceLocation where = SourceLocation::current()) {
  return detail::throws_nothing<true>(callable, note.text(), where);
}

}  // namespace vesk::checks::inline VESK_ABI
