#pragma once
// The entry points: run a static table of checks under the runner's command line and report.
// The options themselves stay inside the library, so that a new one changes no public layout.

#include <cstdio>
#include <span>
#include <string_view>
#include <vector>

#include <vesk/abi.hpp>
#include <vesk/args/fwd.hpp>
#include <vesk/checks/registry.hpp>
#include <vesk/checks/report.hpp>

namespace vesk::checks::inline VESK_ABI {

/// The exit status of a run with a failed check, a bad option or a report that could not be
/// written.
inline constexpr int kFailedStatus = 101;

/// Where a run reports.
struct RunnerIo {
  std::FILE* out = stdout;  ///< the report (and check output with --nocapture)
  std::FILE* err = stderr;  ///< errors (and failure records with --nocapture)
  /// Reporters of the program's own, told every event of the run, in this order, after the
  /// report the options ask for (as GoogleTest's event listeners are); from the thread that
  /// called `run`, which they must outlive. A supervised run tells them in the supervising
  /// process, so that they see every check, however its test process ends.
  std::vector<Reporter*> reporters{};
};

/// Runs the checks of `registry` (non-null entries, run in table order) as the options in
/// `argv` (element 0 is the program name) say, reports on `io.out`, and returns the exit
/// status: 0 when nothing failed, else `kFailedStatus`.
int run(std::span<const CheckEntry* const> registry, std::span<const std::string_view> argv,
        const RunnerIo& io = {});

/// What a suite's `main` returns: `run` on the process's arguments and standard streams, with
/// SIGPIPE ignored so that a closed pipe is a write error rather than a silent death.
int run_main(std::span<const CheckEntry* const> registry, int argc, char** argv);

/// `run_main` over the program's registry: every check declared in a suite or added as a
/// table (registration.hpp).
int run_main(int argc, char** argv);

/// The declaration of the runner's command line, for a program that describes its own
/// (completions, a manual page: `vesk::gen`), with the report formats of this program.
const args::Command& options_command() noexcept;

}  // namespace vesk::checks::inline VESK_ABI
