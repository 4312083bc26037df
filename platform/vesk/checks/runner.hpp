#pragma once
// The entry points: run a static table of checks under the runner's command line and report.

#include <chrono>
#include <cstdio>
#include <functional>
#include <span>
#include <string_view>

#include <vesk/checks/registry.hpp>

namespace vesk::checks {

/// The exit status of a run with a failed check, a bad option or a report that could not be
/// written.
inline constexpr int kFailedStatus = 101;

/// Where a run writes, plus a knob for tests.
struct RunnerIo {
  std::FILE* out = stdout;  ///< the report (and check output with --nocapture)
  std::FILE* err = stderr;  ///< errors (and failure records with --nocapture)
  /// How long a check runs, with more than one thread, before its "has been running for over"
  /// notice. Only tests change it.
  std::chrono::milliseconds long_running_notice = std::chrono::seconds(60);
  /// Tests only: asked before each check thread starts, with the number of check threads
  /// running; `false` makes that start fail as when the system has no thread to give.
  std::function<bool(const CheckEntry& entry, std::size_t running)> thread_start{};
};

/// Runs the checks of `registry` (non-null entries, run in table order) as the options in
/// `argv` (element 0 is the program name) say, reports on `io.out`, and returns the exit
/// status: 0 when nothing failed, else `kFailedStatus`.
int run(std::span<const CheckEntry* const> registry, std::span<const std::string_view> argv,
        const RunnerIo& io = {});

/// What a suite's `main` returns: `run` on the process's arguments and standard streams, with
/// SIGPIPE ignored so that a closed pipe is a write error rather than a silent death.
int run_main(std::span<const CheckEntry* const> registry, int argc, char** argv);

}  // namespace vesk::checks
