#pragma once
// Helpers for the runner's tests: running the fixture as a process, running a table in
// process, and masking what changes from run to run.

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "checks/registry.hpp"
#include "checks/runner.hpp"

namespace checks_test {

struct Outcome {
  int status = -1;  ///< exit status; -1 when the process did not exit normally
  std::string out;
  std::string err;
  bool timed_out = false;
};

enum class StdoutTo { pipe, dev_full, closed_pipe, terminal };

struct ProcessOptions {
  StdoutTo stdout_to = StdoutTo::pipe;
  std::optional<std::string> no_color;  ///< NO_COLOR for the child; unset when empty
  std::chrono::seconds limit{60};       ///< killed after this, so a hang fails instead of hangs
};

/// Runs the fixture executable with `args` (the program name is added).
Outcome run_fixture(const std::vector<std::string>& args, const ProcessOptions& options = {});

/// Runs the program at `argv[0]` (a path) with `argv`.
Outcome run_program(const std::vector<std::string>& argv, const ProcessOptions& options = {});

/// Runs `table` in this process through the lower-level entry.
Outcome run_table(std::span<const vesk::checks::CheckEntry* const> table,
                  std::vector<std::string_view> args,
                  std::chrono::milliseconds notice = std::chrono::seconds(60));

/// The same with the runner's settings for tests given in full (its files are replaced).
Outcome run_table(std::span<const vesk::checks::CheckEntry* const> table,
                  std::vector<std::string_view> args, vesk::checks::RunnerIo io);

/// The report with elapsed times and thread ids replaced by fixed text.
std::string masked(const std::string& report);

/// The lines of `text`, sorted.
std::vector<std::string> sorted_lines(const std::string& text);

}  // namespace checks_test
