// The suite executable as people run it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli_parse.hpp"
#include "process.hpp"

namespace {

using vesk::test::Outcome;

// Takes the arguments by value so the program's path can be put in front of them. The fixed look
// removes the colour and width variables of the caller's environment, which lets the tests compare
// output as exact text.
Outcome run_cli_parse(std::vector<std::string> args) {
  args.insert(args.begin(), CLI_PARSE_PATH);
  return vesk::test::run_program(args, vesk::test::fixed_look({}));
}

// Only text ended by a line feed counts as a line, and the feed itself is dropped: "a\n\n" gives
// "a" and "", while a last piece without a feed is left out.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(text.substr(start, nl - start));
  return lines;
}

// One thread makes the order of the reports predictable, so the whole list can be compared with
// the registry.
TEST(CliParse, AllChecksPassInRegistryOrderWithOneThread) {
  const Outcome run = run_cli_parse({"--test-threads=1"});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.err, "");
  std::vector<std::string> expected = {"", "running 48 tests"};
  for (const auto* entry : vesk::suite::check_registry())
    expected.push_back("test " + std::string(entry->name) + " ... ok");
  expected.push_back("");
  auto lines = lines_of(run.out);
  // The expected part has 51 lines: two at the head, 48 checks and a blank. The output adds the
  // result line and a last blank, which makes 53. Asserting this first keeps the iterators and
  // indexes below in range.
  ASSERT_EQ(lines.size(), expected.size() + 2) << run.out;
  EXPECT_EQ(std::vector(lines.begin(), lines.begin() + static_cast<long>(expected.size())),
            expected);
  // Compared as a prefix because the time that follows differs from run to run.
  EXPECT_TRUE(lines[expected.size()].starts_with(
      "test result: ok. 48 passed; 0 failed; 0 ignored; 0 measured; 0 filtered out; finished in "))
      << lines[expected.size()];
  EXPECT_EQ(lines.back(), "");
}

// With four threads the checks may finish in any order, so this counts the "ok" lines and leaves
// their sequence alone.
TEST(CliParse, AllChecksPassWithSeveralThreads) {
  const Outcome run = run_cli_parse({"--test-threads=4"});
  EXPECT_EQ(run.status, 0) << run.out;
  const auto lines = lines_of(run.out);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.ends_with(" ... ok"); }),
            48);
  EXPECT_NE(run.out.find("\ntest result: ok. 48 passed; 0 failed;"), std::string::npos);
}

TEST(CliParse, ShuffledAllChecksPassInTheSeedsOrder) {
  const Outcome run = run_cli_parse({"--shuffle-seed", "7", "--test-threads=1"});
  EXPECT_EQ(run.status, 0) << run.out;
  const auto lines = lines_of(run.out);
  ASSERT_GE(lines.size(), 50u) << run.out;
  EXPECT_EQ(lines[1], "running 48 tests (shuffle seed: 7)");
  std::vector<std::string> in_order;
  for (const auto* entry : vesk::suite::check_registry())
    in_order.push_back("test " + std::string(entry->name) + " ... ok");
  std::vector<std::string> reported(lines.begin() + 2, lines.begin() + 50);
  // The seed must give an order other than the registry's. After both lists are sorted they must
  // be equal, which shows that shuffling neither lost nor repeated a check.
  EXPECT_NE(reported, in_order);
  std::sort(reported.begin(), reported.end());
  std::sort(in_order.begin(), in_order.end());
  EXPECT_EQ(reported, in_order);
}

TEST(CliParse, RefusingTheUnknownCommandPrintsNothingOfTheParser) {
  // Without capturing, anything the check printed would reach the output searched below. The exact
  // name selects one check, so 47 of the 48 are filtered out.
  const Outcome run = run_cli_parse({"--exact", "reject_unknown_subcommand", "--nocapture"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.find("error"), std::string::npos) << run.out;
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("test reject_unknown_subcommand ... ok"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("1 passed; 0 failed; 0 ignored; 0 measured; 47 filtered out"),
            std::string::npos);
}

}  // namespace
