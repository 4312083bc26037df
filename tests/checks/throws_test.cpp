// Assertions about exceptions: what they let through, and what their failures say of what was
// thrown instead.

#include <regex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include <gtest/gtest.h>

#include <vesk/checks/check.hpp>
#include <vesk/checks/detail/execute.hpp>
#include <vesk/checks/matchers.hpp>
#include <vesk/checks/throws.hpp>
#include "messages.hpp"

namespace {

namespace checks = vesk::checks;

// Derives from std::invalid_argument so that the cases can ask for the exact type, a base of it or
// an unrelated type. The column is kept apart from the message, which gives predicates something
// to test that a matcher on the text can't see.
struct ParseError : std::invalid_argument {
  ParseError(const std::string& what, int at) : std::invalid_argument(what), column(at) {}
  int column;
};

// Has no std::exception base and so no message: its failure ends after the thrown type.
struct Plain {};

using checks_test::expect_messages;
using Case = checks_test::MessageCase;

// The text and the column 3 are repeated in the expected messages and predicates below, so change
// them together.
[[noreturn]] void parse_fails() {
  throw ParseError("bad digit 'x'", 3);
}
void parses() {}
[[noreturn]] void disk_fails() {
  throw std::runtime_error("disk on fire");
}

// Each row holds a name, a body and the failure text expected of it, which is empty where the body
// passes. The expect_ and require_ forms are mixed on purpose of coverage: the text has the same
// shape for both.
TEST(Throws, WhatPassesAndWhatEachFailureSays) {
  using namespace checks;
  const Case cases[] = {
      // What passes: the type, a base of it, anything, nothing.
      {"the type", [] { expect_throws<ParseError>(parse_fails); }, ""},
      {"a base", [] { require_throws<std::exception>(parse_fails); }, ""},
      {"anything", [] { expect_throws([] { throw 42; }); }, ""},
      {"nothing", [] { expect_no_throw(parses); }, ""},
      {"a failure asked for", [] { expect_throws<Failure>([] { fail("inner"); }); }, ""},
      // Something else thrown: its type and its message.
      {"another type", [] { expect_throws<std::invalid_argument>(disk_fails); },
       "assertion `throws std::invalid_argument` failed\n  thrown: std::runtime_error\n"
       " message: \"disk on fire\""},
      {"not a std::exception",
       [] { require_throws<std::logic_error>([] { throw Plain{}; }, "row 1"); },
       "assertion `throws std::logic_error` failed: row 1\n"
       "  thrown: (anonymous namespace)::Plain"},
      {"a thrown text", [] { expect_throws<std::exception>([] { throw "out of\nrange"; }); },
       "assertion `throws std::exception` failed\n  thrown: char const*\n"
       " message: \"out of\\nrange\""},
      {"a derived type shows as itself", [] { expect_throws<std::range_error>(parse_fails); },
       "assertion `throws std::range_error` failed\n  thrown: (anonymous namespace)::ParseError\n"
       " message: \"bad digit 'x'\""},
      // Nothing thrown.
      {"nothing thrown", [] { expect_throws<ParseError>(parses); },
       "assertion `throws (anonymous namespace)::ParseError` failed\n  thrown: nothing"},
      {"nothing thrown, any asked for", [] { require_throws(parses); },
       "assertion `throws` failed\n  thrown: nothing"},
      // Something thrown where nothing should be.
      {"thrown", [] { expect_no_throw(disk_fails, "saving"); },
       "assertion `throws nothing` failed: saving\n  thrown: std::runtime_error\n"
       " message: \"disk on fire\""},
      {"thrown, no message", [] { require_no_throw([] { throw 7; }); },
       "assertion `throws nothing` failed\n  thrown: int"},
      {"a system error",
       [] {
         // std::system_error builds the message itself: "write", then a colon, then the error
         // code's own text. The words "Input/output error" therefore come from the platform's C
         // library and can differ on another one.
         expect_no_throw(
             [] { throw std::system_error(std::make_error_code(std::errc::io_error), "write"); });
       },
       "assertion `throws nothing` failed\n  thrown: std::system_error\n"
       " message: \"write: Input/output error\""},
  };
  expect_messages(cases);
}

// The type is settled before the extra argument is looked at. In the last row the message does
// contain "digit", yet the failure speaks only of the type, with no "expected" line.
TEST(Throws, TheCaughtExceptionMayBeCheckedFurther) {
  using namespace checks;
  const Case cases[] = {
      {"its message matches", [] { expect_throws<ParseError>(parse_fails, contains("digit")); },
       ""},
      {"its message does not match",
       [] {
         // The first half holds and the second doesn't, as the message has 'x' and not 'y'. The
         // failure still describes the whole combined matcher.
         expect_throws<std::invalid_argument>(parse_fails, starts_with("bad") && contains("'y'"));
       },
       "assertion `throws std::invalid_argument` failed\n"
       "  thrown: (anonymous namespace)::ParseError\n"
       "expected: a message that starts with \"bad\" and contains \"'y'\"\n"
       "  actual: \"bad digit 'x'\""},
      {"a predicate that holds",
       [] {
         // The predicate takes the type asked for, not std::exception, and so can reach column.
         expect_throws<ParseError>(parse_fails, [](const ParseError& e) { return e.column == 3; });
       },
       ""},
      {"a predicate that does not",
       [] {
         // The column thrown is 3, so this is false. A predicate has no description to print,
         // which is why the failure ends in a plain "which" line; "col" is the note after the
         // first line's colon.
         require_throws<ParseError>(
             parse_fails, [](const ParseError& e) { return e.column == 4; }, "col");
       },
       "assertion `throws (anonymous namespace)::ParseError` failed: col\n"
       "  thrown: (anonymous namespace)::ParseError\n"
       " message: \"bad digit 'x'\"\n"
       "   which: does not pass the check"},
      {"assertions inside the check speak for themselves",
       [] {
         // This lambda returns nothing, so only the assertion inside it can fail. Its text stands
         // alone, with 3 from the exception on the left, and no "throws" failure is added.
         expect_throws<ParseError>(parse_fails,
                                   [](const ParseError& e) { expect_eq(e.column, 5); });
       },
       "assertion `left == right` failed\n  left: 3\n right: 5"},
      {"the wrong type is not checked",
       [] { expect_throws<std::out_of_range>(parse_fails, contains("digit")); },
       "assertion `throws std::out_of_range` failed\n  thrown: (anonymous namespace)::ParseError\n"
       " message: \"bad digit 'x'\""},
  };
  expect_messages(cases);
}

// An assertion that aborts inside the call is the check's own failure, not the exception
// asserted: it reaches the check with its own message and position.
TEST(Throws, AnAbortInsideTheCallGoesThrough) {
  // Static, so that the lambdas can set it without a capture and the test can read it after the
  // check has run.
  static unsigned line = 0;
  const auto body = []() -> checks::RunResult {
    checks::expect_no_throw([] {
      // Must stay directly above the require: the + 1 names the next line, and a line put between
      // them would make the expected position wrong.
      line = __LINE__ + 1;
      checks::require_eq(1, 2);
    });
    return checks::RunResult::passed();
  };
  static constexpr checks::CheckName kName = "inner";
  const checks::CheckEntry entry = checks::entry_of(kName, {}, body);
  // Executes the one entry directly, without a runner, so that the status and panic text can be
  // read from the report.
  const checks::CheckReport report = checks::detail::execute(entry, {});
  EXPECT_EQ(report.status, checks::Status::failed);
  // The line is exact but the column is left open. Had expect_no_throw taken the abort for an
  // ordinary exception, the text would speak of `throws nothing` instead.
  const std::regex where("panicked at tests/checks/throws_test\\.cpp:" + std::to_string(line) +
                         ":[0-9]+:\nassertion `left == right` failed\n  left: 1\n right: 2\n$");
  EXPECT_TRUE(std::regex_search(report.panic, where)) << report.panic;
  // With no type named, expect_throws accepts even a thrown int, but a Failure still passes
  // through it. Only asking for Failure by name, as a case in the first test does, counts it as
  // the exception expected.
  EXPECT_THROW(checks::expect_throws([] { checks::fail("not what is asserted"); }),
               checks::Failure);
}

}  // namespace
