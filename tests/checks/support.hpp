#pragma once
// Helpers for the runner's tests: running the fixture as a process, running a table in
// process, and masking what changes from run to run.

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <vesk/checks/detail/hooks.hpp>
#include <vesk/checks/registry.hpp>
#include <vesk/checks/runner.hpp>
#include "process.hpp"

namespace checks_test {

using vesk::test::Outcome;
using vesk::test::ProcessOptions;
using vesk::test::run_program;
using vesk::test::Sink;

/// How many checks the fixture has.
inline constexpr std::size_t kFixtureChecks = 64;

/// "N filtered out" for a run that selects `selected` of the fixture's checks.
inline std::string filtered_out(std::size_t selected) {
  return std::to_string(kFixtureChecks - selected) + " filtered out";
}

/// `args` followed by `more`.
inline std::vector<std::string> with(std::vector<std::string> args,
                                     const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

/// Runs the fixture executable with `args` (the program name is added), NO_COLOR unset unless
/// `options` set it.
Outcome run_fixture(const std::vector<std::string>& args, ProcessOptions options = {});

/// Runs `table` in this process through the lower-level entry, without supervision.
Outcome run_table(std::span<const vesk::checks::CheckEntry* const> table,
                  std::vector<std::string_view> args,
                  std::chrono::milliseconds notice = std::chrono::seconds(60));

/// The same with the runner's hooks for tests, and reporters of the test's own in `io` (its
/// files are replaced).
Outcome run_table(std::span<const vesk::checks::CheckEntry* const> table,
                  std::vector<std::string_view> args, vesk::checks::detail::RunnerHooks hooks,
                  vesk::checks::RunnerIo io = {});

/// The report with elapsed times (text and JSON) and thread ids replaced by fixed text.
std::string masked(const std::string& report);

/// A JUnit report as CI servers read it (junitparser, through junit_read.py: one line per
/// suite, case and result) and what xmllint says of it.
struct JunitRead {
  std::string found;
  Outcome lint;
};
JunitRead read_junit(const std::string& xml);

/// The lines of a file of the source tree (`source` from its root).
std::vector<std::string> source_lines(std::string_view source);

/// The number of the line of `source` marked `// at: WORD`.
std::string line_of(std::string_view source, std::string_view word);

/// The lines of `text`, sorted.
std::vector<std::string> sorted_lines(const std::string& text);

}  // namespace checks_test
