// The registry as the runner receives it: complete, sorted, and pointing at the right place in
// the suite's source for every check.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "cli_parse.hpp"

namespace {

using vesk::checks::CheckEntry;
using vesk::checks::CheckKind;
using vesk::suite::check_registry;

TEST(Registry, HoldsEveryCheckOnceInByteOrder) {
  const auto registry = check_registry();
  // Compares against the list in source order, so a check missing from the registry shows up as a
  // difference in size.
  ASSERT_EQ(registry.size(), vesk::suite::checks_in_source_order().size());
  // Names are string views, whose comparison goes by character value and ignores the locale.
  EXPECT_TRUE(
      std::is_sorted(registry.begin(), registry.end(),
                     [](const CheckEntry* a, const CheckEntry* b) { return a->name < b->name; }));
  EXPECT_EQ(registry.front()->name, "live_fork_pulse_psyche_flag_parses");
  EXPECT_EQ(registry.back()->name, "reject_unknown_subcommand");
  // Prefixes sort first.
  const auto position = [&](std::string_view name) {
    // Gives the index of the name in the registry, or the registry's size when the name is not
    // found.
    return std::find_if(registry.begin(), registry.end(),
                        [&](const CheckEntry* e) { return e->name == name; }) -
           registry.begin();
  };
  EXPECT_LT(position("parse_cleanup_session"), position("parse_cleanup_session_with_id"));
  EXPECT_LT(position("parse_live_list"), position("parse_live_list_psyches"));
  EXPECT_LT(position("parse_send"), position("parse_send_deferred"));
  // Not a prefix pair: the names first differ at "a" against "i".
  EXPECT_LT(position("parse_stop_all"), position("parse_stop_id"));
}

TEST(Registry, EveryEntryRunsAsAnIntegrationCheck) {
  for (const CheckEntry* entry : check_registry()) {
    SCOPED_TRACE(std::string(entry->name));
    // These expectations pin the plain settings: not ignored, not expected to fail and without
    // example flags, so the runner executes each check and takes its result as it is.
    EXPECT_FALSE(entry->ignore);
    EXPECT_FALSE(entry->ignore_message.has_value());
    EXPECT_EQ(entry->expect_failure.mode, vesk::checks::ExpectFailure::Mode::no);
    EXPECT_FALSE(entry->example_flags.compile_fail);
    EXPECT_FALSE(entry->example_flags.no_run);
    EXPECT_EQ(entry->kind, CheckKind::integration);
    EXPECT_NE(entry->run, nullptr);
  }
}

// Reads the suite's own source and finds each name exactly where its entry says.
TEST(Registry, PositionsNameTheCheckInTheSource) {
  std::ifstream file(std::string(VESK_SOURCE_DIR) + "/suite/cli_parse.cpp");
  ASSERT_TRUE(file) << "cannot read the suite source";
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);

  for (const CheckEntry* entry : check_registry()) {
    SCOPED_TRACE(std::string(entry->name));
    EXPECT_EQ(entry->source_path, "suite/cli_parse.cpp");
    EXPECT_EQ(entry->end_line, entry->start_line);
    // The end column is exclusive, so the difference of the two columns is the length of the name.
    EXPECT_EQ(entry->end_col - entry->start_col, entry->name.size());
    // Lines and columns count from 1 while the vector and the string count from 0. The assertions
    // here and below stop the test before a bad position is used as an index.
    ASSERT_GE(entry->start_line, 1u);
    ASSERT_LE(entry->start_line, lines.size());
    const std::string& line = lines[entry->start_line - 1];
    // At least 2, because the opening quote stands one column before the name.
    ASSERT_GE(entry->start_col, 2u);
    ASSERT_LE(entry->end_col, line.size());
    // In the line ("ab") the name starts at column 3 and ends before column 5. The text is taken
    // from index 2 with length 2, and the quotes are found at indexes 1 and 4.
    EXPECT_EQ(line.substr(entry->start_col - 1, entry->name.size()), entry->name);
    // The whole literal, not a prefix of a longer name.
    EXPECT_EQ(line[entry->start_col - 2], '"');
    EXPECT_EQ(line[entry->end_col - 1], '"');
  }
}

}  // namespace
