// Expectations in process: what they return, how integers compare, what they do outside a
// check, and failures recorded before a check ends some other way.

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include <vesk/checks/check.hpp>
#include <vesk/checks/detail/execute.hpp>
#include <vesk/checks/expect.hpp>

namespace {

namespace checks = vesk::checks;

TEST(Expectations, OutsideACheckTheyAbortRatherThanGoUnreported) {
  constexpr unsigned kLine = __LINE__ + 2;
  try {
    checks::expect(false, "ready");
    FAIL() << "expect went on with nothing to record its failure";
  } catch (const checks::Failure& failure) {
    EXPECT_EQ(failure.message(), "assertion failed: ready");
    EXPECT_EQ(failure.where().line, kLine);
  }
  EXPECT_TRUE(checks::expect_eq(2, 2));
}

// Integers compare by value whatever their types; the rest by their own operators.
TEST(Expectations, IntegersCompareByValue) {
  EXPECT_TRUE(checks::expect_lt(-1, 0u));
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
  return checks::detail::execute(entry, {});
}

TEST(Expectations, RecordedFailuresComeBeforeHowTheCheckEnded) {
  struct Case {
    checks::RunResult (*run)();
    std::string last;
  };
  const Case cases[] = {
      {[]() -> checks::RunResult {
         checks::expect_eq(1, 2);
         throw std::runtime_error("disk on fire");
       },
       ": disk on fire\n"},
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
    SCOPED_TRACE(report.panic);
    EXPECT_EQ(report.status, checks::Status::failed);
    EXPECT_NE(report.panic.find("2 failures:\ntests/checks/expect_test.cpp:"), std::string::npos);
    EXPECT_TRUE(report.panic.ends_with(c.last));
    EXPECT_TRUE(
        report.message.starts_with("2 failures, the first at tests/checks/expect_test.cpp:"));
    EXPECT_TRUE(report.message.ends_with(": assertion `left == right` failed"));
  }
}

}  // namespace
