// Contexts: notes that follow every failure made while they are open, on their thread, in the
// order they nest, each with where it was opened.

#include <memory>
#include <regex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <vesk/checks/check.hpp>
#include <vesk/checks/context.hpp>
#include <vesk/checks/detail/execute.hpp>
#include <vesk/checks/expect.hpp>
#include "messages.hpp"

namespace {

namespace checks = vesk::checks;
using checks_test::failure_of;

// Lines of this file, recorded as the check runs.
unsigned g_outer = 0;
unsigned g_inner = 0;
unsigned g_expect = 0;
unsigned g_add = 0;
unsigned g_require = 0;

checks::RunResult nested() {
  g_outer = __LINE__ + 1;
  const checks::Context outer("file a.txt");
  for (int row = 0; row < 2; ++row) {
    g_inner = __LINE__ + 1;
    const checks::Context inner("row " + std::to_string(row));
    g_expect = __LINE__ + 1;
    checks::expect_eq(row, 5);
  }
  g_add = __LINE__ + 1;
  checks::add_failure("after the rows");
  g_require = __LINE__ + 1;
  checks::require(false, "last");
  return checks::RunResult::passed();
}

// The text with its columns in this file and the thread's id masked.
std::string masked(const std::string& text) {
  static const std::regex column("(context_test\\.cpp:[0-9]+):[0-9]+");
  static const std::regex thread("\\(([0-9]+)\\) panicked");
  return std::regex_replace(std::regex_replace(text, column, "$1:C"), thread, "(TID) panicked");
}

std::string at(unsigned line) {
  return "tests/checks/context_test.cpp:" + std::to_string(line) + ":C";
}

// Each failure, recorded or thrown, carries the notes open when it was made, outermost first,
// each where it was opened; and only those.
TEST(Contexts, NotesFollowEveryFailureInTheirScope) {
  static constexpr checks::CheckName kName = "nested";
  const checks::CheckEntry entry = checks::entry_of(kName, {}, nested);
  const checks::CheckReport report = checks::detail::execute(entry, {});
  const std::string outer = "\n" + at(g_outer) + ": note: file a.txt";
  const std::string expected =
      "thread 'nested' (TID) panicked at " + at(g_expect) + ":\n4 failures:\n" +  //
      at(g_expect) + ": assertion `left == right` failed\n  left: 0\n right: 5" + outer + "\n" +
      at(g_inner) + ": note: row 0\n" +  //
      at(g_expect) + ": assertion `left == right` failed\n  left: 1\n right: 5" + outer + "\n" +
      at(g_inner) + ": note: row 1\n" +                //
      at(g_add) + ": after the rows" + outer + "\n" +  //
      at(g_require) + ": assertion failed: last" + outer + "\n";
  EXPECT_EQ(masked(report.panic), expected);
  EXPECT_EQ(report.status, checks::Status::failed);
}

TEST(Contexts, ANoteEndsWithItsScopeAndBelongsToItsThread) {
  EXPECT_EQ(failure_of([] {
              { const checks::Context gone("gone"); }
              checks::fail("plain");
            }),
            "plain");
  // A note opened on another thread is not this thread's, and this one's is not that one's.
  const checks::Context here("here");
  std::string there;
  unsigned line = 0;
  std::thread([&there, &line] {
    line = __LINE__ + 1;
    const checks::Context own("own");
    try {
      checks::expect(false);
    } catch (const checks::Failure& failure) {
      there = failure.message();
    }
  }).join();
  EXPECT_EQ(masked(there), "assertion failed\n" + at(line) + ": note: own");
  EXPECT_TRUE(masked(failure_of([] {
                checks::expect_eq(1, 2);
              })).ends_with("right: 2\n" + at(line - 5) + ": note: here"));
}

// Made on the heap and ended out of turn, a context leaves the others as they were.
TEST(Contexts, EndedOutOfTurnTheOthersStay) {
  const std::string message = failure_of([] {
    const checks::Context first("first");
    auto second = std::make_unique<checks::Context>("second");
    const checks::Context third("third");
    second.reset();
    checks::fail("failed");
  });
  EXPECT_TRUE(
      std::regex_match(masked(message), std::regex("failed\n.*: note: first\n.*: note: third")))
      << message;
}

}  // namespace
