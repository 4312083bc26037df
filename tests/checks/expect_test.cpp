// Expectations in process: what they return, how integers, texts and floating-point numbers
// compare, what their failures say, what they do outside a check, and failures recorded before
// a check ends some other way.

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include <vesk/checks/check.hpp>
#include <vesk/checks/detail/execute.hpp>
#include <vesk/checks/expect.hpp>
#include <vesk/checks/macros.hpp>
#include "messages.hpp"

namespace {

namespace checks = vesk::checks;

using checks_test::expect_messages;
using checks_test::failure_of;
using Case = checks_test::MessageCase;

// With no check running there is nothing to hold a failure, so a failed expectation throws
// `checks::Failure` instead of returning false. The catch block reads the message and position
// from that exception, so the throw itself is what passes this test.
TEST(Expectations, OutsideACheckTheyAbortRatherThanGoUnreported) {
  // The expectation must stay exactly two lines below this one, since the reported line is
  // compared with this number. A line added between them makes the position test fail.
  constexpr unsigned kLine = __LINE__ + 2;
  try {
    checks::expect(false, "ready");
    // `FAIL()` returns from the test, so this line is reached just when the expectation came back
    // without throwing.
    FAIL() << "expect went on with nothing to record its failure";
  } catch (const checks::Failure& failure) {
    EXPECT_EQ(failure.message(), "assertion failed: ready");
    EXPECT_EQ(failure.where().line, kLine);
  }
  // An expectation that holds has nothing to record, so it works outside a check too and returns
  // true.
  EXPECT_TRUE(checks::expect_eq(2, 2));
}

// Integers compare by value whatever their types; the rest by their own operators.
TEST(Expectations, IntegersCompareByValue) {
  // The built-in `<` would turn -1 into the largest unsigned value and find it greater than 0;
  // comparing by value keeps it below.
  EXPECT_TRUE(checks::expect_lt(-1, 0u));
  // Converted to 64 unsigned bits, -1 is exactly `UINT64_MAX`, so the built-in operator would call
  // these two equal.
  EXPECT_TRUE(checks::expect_ne(-1, UINT64_MAX));
  EXPECT_TRUE(checks::expect_eq(std::uint8_t{255}, 255LL));
  EXPECT_TRUE(checks::expect_ge(std::string("b"), "a"));
  EXPECT_THROW(checks::expect_lt(0u, -1), checks::Failure);  // not -1 read as unsigned
  EXPECT_THROW(checks::expect_le(std::numeric_limits<double>::quiet_NaN(), 1.0),
               checks::Failure);  // NaN orders with nothing
}

// Each way a check can end after recording a failure adds its own as the last.
checks::CheckReport run(checks::RunResult (*run)()) {
  static constexpr checks::CheckName kName = "ends";
  const checks::CheckEntry entry = checks::entry_of(kName, {}, run);
  // The check runs in this process and its report comes straight back, so the tests can look at
  // the texts without a runner.
  return checks::detail::execute(entry, {});
}

// Within a check, `expect_eq(1, 2)` records its failure and lets the body go on to its throw or
// return. Each case therefore ends with two failures: the recorded one first, the ending second.
TEST(Expectations, RecordedFailuresComeBeforeHowTheCheckEnded) {
  struct Case {
    checks::RunResult (*run)();
    // How the full text in `panic` must end. The leading colon ties it to the start of the last
    // failure's message, so extra words before it would not match.
    std::string last;
  };
  const Case cases[] = {
      {[]() -> checks::RunResult {
         checks::expect_eq(1, 2);
         throw std::runtime_error("disk on fire");
       },
       ": uncaught exception of type std::runtime_error: disk on fire\n"},
      {[]() -> checks::RunResult {
         checks::expect_eq(1, 2);
         return "returned text";
       },
       ": returned text\n"},
      {[]() -> checks::RunResult {
         checks::expect_eq(1, 2);
         throw 42;
       },
       ": uncaught exception of type int\n"},
  };
  for (const Case& c : cases) {
    const checks::CheckReport report = run(c.run);
    // Prints the whole report text beside any expectation that fails below, which also tells which
    // case it was.
    SCOPED_TRACE(report.panic);
    EXPECT_EQ(report.status, checks::Status::failed);
    EXPECT_NE(report.panic.find("2 failures:\ntests/checks/expect_test.cpp:"), std::string::npos);
    EXPECT_TRUE(report.panic.ends_with(c.last));
    // `message` is the short form: the count and the first failure's headline. It stops before the
    // `left` and `right` values, and the second failure shows up in the count alone.
    EXPECT_TRUE(
        report.message.starts_with("2 failures, the first at tests/checks/expect_test.cpp:"));
    EXPECT_TRUE(report.message.ends_with(": assertion `left == right` failed"));
  }
}

// An exception that escapes a check is shown with its type; a check that expects to fail with a
// part of its message still passes.
TEST(Expectations, AnEscapedExceptionShowsItsType) {
  static constexpr checks::CheckName kName = "escapes";
  const auto run = []() -> checks::RunResult { throw std::out_of_range("index 9"); };
  const checks::CheckReport failed = checks::detail::execute(checks::entry_of(kName, {}, run), {});
  EXPECT_EQ(failed.message, "uncaught exception of type std::out_of_range: index 9");
  using Mode = checks::ExpectFailure::Mode;
  // The expected part may come from the exception's own text or from the type name put before it,
  // as both belong to the message searched.
  for (const char* part : {"index 9", "std::out_of_range"}) {
    const checks::CheckEntry expecting =
        checks::entry_of(kName, {.expect_failure = {Mode::yes_with_message, part}}, run);
    EXPECT_EQ(checks::detail::execute(expecting, {}).status, checks::Status::ok) << part;
  }
}

// A character pointer compares as the text it points at, whatever the two addresses; a null
// one equals no text but another null one, and orders with nothing.
TEST(Expectations, CStringsCompareByContent) {
  const std::string abc = "abc";
  const char array[] = "abc";
  // There is no terminating zero here, so the comparison has to stop at the array's bound; reading
  // it as a C string would run past the end.
  const char unterminated[] = {'a', 'b', 'c'};
  const char* const null = nullptr;
  EXPECT_TRUE(checks::expect_eq(abc.c_str(), "abc"));
  EXPECT_TRUE(checks::require_eq(abc.c_str(), array));
  EXPECT_TRUE(checks::expect_eq(unterminated, std::string_view("abc")));
  EXPECT_TRUE(checks::expect_eq(abc, array));
  EXPECT_TRUE(checks::expect_lt(abc.c_str(), std::string("abd")));
  // A text that is a prefix of another orders before it, so "abc" is greater than "ab".
  EXPECT_TRUE(checks::expect_ge(array, "ab"));
  EXPECT_TRUE(checks::expect_eq(null, static_cast<const char*>(nullptr)));
  EXPECT_TRUE(checks::expect_ne(null, ""));
  EXPECT_TRUE(checks::expect_eq(null, nullptr));  // against nullptr itself: a pointer test

  const Case cases[] = {
      {"equal texts are not unequal",
       [] {
         const std::string text = "abc";
         checks::expect_ne(text.c_str(), "abc");
       },
       "assertion `left != right` failed\n  left: \"abc\"\n right: \"abc\""},
      {"null is no text, not even an empty one",
       [] { checks::expect_eq(static_cast<const char*>(nullptr), ""); },
       "assertion `left == right` failed\n  left: nullptr\n right: \"\""},
      {"null orders with nothing",
       [] { checks::require_le(static_cast<const char*>(nullptr), std::string("a")); },
       "assertion `left <= right` failed\n  left: nullptr\n right: \"a\""},
      {"by content, not by address",
       [] {
         const std::string text = "abc";
         checks::expect_gt(text.c_str(), "abd", "row 2");
       },
       "assertion `left > right` failed: row 2\n  left: \"abc\"\n right: \"abd\""},
  };
  expect_messages(cases);
}

// Addresses are compared on purpose through `address`, and shown as addresses.
TEST(Expectations, PointersCompareAsAddressesWhenAskedTo) {
  const std::string abc = "abc";
  // `c_str()` and `data()` of one string give the same pointer, so the addresses are equal.
  EXPECT_TRUE(checks::expect_eq(checks::address(abc.c_str()), checks::address(abc.data())));
  // Both strings are alive at once, so their buffers lie at different addresses although the texts
  // match. By content this comparison would pass.
  const std::string message = failure_of([] {
    const std::string one = "abc";
    const std::string two = "abc";
    checks::expect_eq(checks::address(one.c_str()), checks::address(two.c_str()));
  });
  // The addresses change from run to run, so just the fixed text around them is checked.
  EXPECT_TRUE(message.starts_with("assertion `left == right` failed\n  left: 0x")) << message;
  EXPECT_NE(message.find("\n right: 0x"), std::string::npos) << message;
}

TEST(Expectations, FloatingPointFailuresShowEveryNumberInFull) {
  // Being constexpr, this can be used in the lambdas below, which capture nothing.
  constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  // The difference is exactly 0.25, so the bound itself is included.
  EXPECT_TRUE(checks::expect_near(1.0, 1.25, 0.25));
  // Infinity minus infinity is NaN, which is within no error; equal values have to pass without
  // relying on the difference.
  EXPECT_TRUE(checks::expect_near(kInfinity, kInfinity, 0.0));
  EXPECT_TRUE(checks::expect_near(3, 4, 1));
  // The sum is 0.30000000000000004, the next double after 0.3, so one ULP away.
  EXPECT_TRUE(checks::expect_float_eq(0.1 + 0.2, 0.3));
  // The two zeros differ in their sign bit but count as the same number.
  EXPECT_TRUE(checks::expect_float_eq(0.0, -0.0));
  EXPECT_TRUE(checks::expect_float_eq(0.1f, 0.1));  // 0.1 as a float
  // Two steps up from 1.0 is 2 ULPs, inside the limit of 4.
  EXPECT_TRUE(checks::expect_float_eq(1.0, std::nextafter(std::nextafter(1.0, 2.0), 2.0)));
  // Infinity directly follows the largest finite double in the ordering of bit patterns, so the
  // two are one ULP apart and pass.
  EXPECT_TRUE(checks::expect_float_eq(std::numeric_limits<double>::max(), kInfinity));

  // The ULP cases sit around the limit of 4: 1.0000000000000011 is 5 steps of about 2.2e-16 above
  // 1, the nearest distance that fails. Across zero the steps on both sides add up, so -1e-300 and
  // 1e-300 are far apart though their difference is tiny. NaN has no distance, so its message
  // gives no count. Float arguments are subtracted and printed as floats, which is why 0.1f shows
  // as 0.1.
  const Case cases[] = {
      {"near", [] { checks::expect_near(1.5, 1.25, 0.125); },
       "assertion `|left - right| <= error` failed\n  left: 1.5\n right: 1.25\n  diff: 0.25\n"
       " error: 0.125"},
      {"near, full precision", [] { checks::require_near(0.1 + 0.2, 0.3, 1e-17, "sum"); },
       "assertion `|left - right| <= error` failed: sum\n  left: 0.30000000000000004\n"
       " right: 0.3\n  diff: 5.551115123125783e-17\n error: 1e-17"},
      {"near, floats stay floats", [] { checks::expect_near(0.1f, 0.5f, 0.25f); },
       "assertion `|left - right| <= error` failed\n  left: 0.1\n right: 0.5\n  diff: 0.4\n"
       " error: 0.25"},
      {"near, NaN is near nothing",
       [] { checks::expect_near(std::numeric_limits<double>::quiet_NaN(), 1.0, 10.0); },
       "assertion `|left - right| <= error` failed\n  left: nan\n right: 1\n  diff: nan\n"
       " error: 10"},
      {"near, a negative error", [] { checks::expect_near(1, 1.5, -1); },
       "assertion `|left - right| <= error` failed\n  left: 1\n right: 1.5\n  diff: 0.5\n"
       " error: -1 (must be 0 or more)"},
      {"ULPs", [] { checks::expect_float_eq(1.0, 1.0000000000000011); },
       "assertion `left == right within 4 ULPs` failed\n  left: 1\n right: 1.000000000000001\n"
       "  diff: 1.1102230246251565e-15 (5 ULPs)"},
      {"ULPs of floats", [] { checks::require_float_eq(1.0f, 1.00001f, "f"); },
       "assertion `left == right within 4 ULPs` failed: f\n  left: 1\n right: 1.00001\n"
       "  diff: 1.001358e-05 (84 ULPs)"},
      {"NaN equals nothing", [] { checks::expect_float_eq(kNan, kNan); },
       "assertion `left == right within 4 ULPs` failed\n  left: nan\n right: nan\n  diff: nan"},
      {"opposite signs, far apart", [] { checks::expect_float_eq(-1e-300, 1e-300); },
       "assertion `left == right within 4 ULPs` failed\n  left: -1e-300\n right: 1e-300\n"
       "  diff: 2e-300 (237244095778645682 ULPs)"},
  };
  expect_messages(cases);
}

// Texts of several lines that differ get a unified diff after their values; other comparisons
// and texts of one line keep the plain message.
TEST(Expectations, TextsOfSeveralLinesGetADiff) {
  const Case cases[] = {
      {"strings",
       [] { checks::expect_eq(std::string("one\ntwo\nthree\n"), std::string("one\n2\nthree\n")); },
       "assertion `left == right` failed\n  left: \"one\\ntwo\\nthree\\n\"\n"
       " right: \"one\\n2\\nthree\\n\"\n--- left\n+++ right\n@@ -1,3 +1,3 @@\n one\n-two\n+2\n"
       " three"},
      {"C strings", [] { checks::require_eq("a\nb", "a\nc"); },
       "assertion `left == right` failed\n  left: \"a\\nb\"\n right: \"a\\nc\"\n--- left\n"
       "+++ right\n@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+c\n"
       "\\ No newline at end of file"},
      {"one line each", [] { checks::expect_eq(std::string("a\n"), "b\n"); },
       "assertion `left == right` failed\n  left: \"a\\n\"\n right: \"b\\n\""},
      {"not an equality", [] { checks::expect_ne(std::string("a\nb"), "a\nb"); },
       "assertion `left != right` failed\n  left: \"a\\nb\"\n right: \"a\\nb\""},
      {"against null", [] { checks::expect_eq(static_cast<const char*>(nullptr), "a\nb"); },
       "assertion `left == right` failed\n  left: nullptr\n right: \"a\\nb\""},
  };
  expect_messages(cases);
}

// The macros report the condition as written in the source, not its value: `1 + 1 == 3` appears
// whole rather than as `2 == 3` or `false`. Changing the spelling or spacing of a condition here
// means changing the expected text with it.
TEST(Expectations, TheMacrosQuoteTheirCondition) {
  const Case cases[] = {
      {"expect", [] { VESK_EXPECT(1 + 1 == 3); }, "assertion failed: 1 + 1 == 3"},
      {"require", [] { VESK_REQUIRE(std::string("a").empty()); },
       "assertion failed: std::string(\"a\").empty()"},
      {"holds", [] { VESK_EXPECT(2 > 1); }, ""},
  };
  expect_messages(cases);
}

}  // namespace
