#pragma once
// Reporting: the runner tells reporters what happens (a listing, or a run: its passes over the
// checks, each check's start, long run and end, and the totals); each report format is a
// reporter (<vesk/checks/format.hpp>), and a program may add reporters of its own.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <vesk/abi.hpp>
#include <vesk/checks/registry.hpp>

namespace vesk::checks::inline VESK_ABI {

enum class Status : std::uint8_t { ok, failed, ignored };

/// How a failed check ended when it neither returned nor aborted: the runner ended it or saw its
/// test process end. The report's `note` says how.
enum class Fault : std::uint8_t {
  none,
  no_thread,   ///< no thread could be started for it
  crashed,     ///< its test process was killed by a signal
  exited,      ///< its test process exited before the check finished
  timed_out,   ///< it ran past the `--timeout` limit and its test process was ended
  time_limit,  ///< it passed, but took longer than `--ensure-time` allows its kind
};

/// How long a check may take under `--ensure-time`: over `warn` its time shows in yellow, over
/// `critical` it fails.
struct TimeLimit {
  std::chrono::milliseconds warn{0};
  std::chrono::milliseconds critical{0};
};

/// The limits of each kind of check, as libtest has them (and as its environment variables
/// `RUST_TEST_TIME_UNIT`, `RUST_TEST_TIME_INTEGRATION` and `RUST_TEST_TIME_DOCTEST` set them).
struct TimeLimits {
  TimeLimit unit{std::chrono::milliseconds(50), std::chrono::milliseconds(100)};
  TimeLimit integration{std::chrono::milliseconds(500), std::chrono::milliseconds(1000)};
  TimeLimit doc_example{std::chrono::milliseconds(500), std::chrono::milliseconds(1000)};

  const TimeLimit& of(CheckKind kind) const noexcept {
    return kind == CheckKind::unit          ? unit
           : kind == CheckKind::doc_example ? doc_example
                                            : integration;
  }
};

/// How one check ended.
struct CheckReport {
  const CheckEntry* entry = nullptr;
  Status status = Status::ok;
  /// What the check wrote through `output()`, its failure record included; empty with
  /// `--nocapture`, where all of it went out as it was written.
  std::string output;
  /// Why the check failed beyond its own abort, e.g. an expected failure that did not come.
  std::string note;
  /// The check's abort record, `thread 'NAME' (TID) panicked at WHERE:\nMESSAGE\n` (also at the
  /// end of `output` when captured), and its message alone; both empty when it did not abort.
  std::string panic;
  std::string message;
  /// How long the check ran; 0 for checks that did not run.
  double seconds = 0;
  Fault fault = Fault::none;
  /// With `--retries`: the tries before this one, which failed. A check that passes after
  /// some is flaky.
  std::vector<CheckReport> failed_tries;

  bool flaky() const noexcept { return status == Status::ok && !failed_tries.empty(); }
};

/// The end of a run: counts, time, and the reported checks that the summary lists.
struct RunTotals {
  std::size_t passed = 0;
  std::size_t failed = 0;
  std::size_t ignored = 0;
  std::size_t measured = 0;
  std::size_t filtered_out = 0;
  double seconds = 0;
  std::vector<CheckReport> failures;   ///< in the order they were reported
  std::vector<CheckReport> successes;  ///< passed checks (not ignored ones), in reported order
  /// Failures of the run that belong to no check (a test process that died while no check ran);
  /// each is also written to standard error.
  std::vector<std::string> errors;

  bool succeeded() const noexcept { return failed == 0 && errors.empty(); }
};

/// Receives the events of a run, all from one thread, in the order they happen. A listing
/// (`--list`) tells `list_started`, `check_listed` per check and `list_finished`. A run tells
/// `run_started`, then for each pass over the selected checks (one, unless the run repeats
/// them) `iteration_started`, the events of its checks and `iteration_finished`, then
/// `run_finished`. Every event does nothing unless a reporter overrides it, as with GoogleTest's
/// `EmptyTestEventListener`.
class Reporter {
 public:
  virtual ~Reporter() = default;
  /// `count` checks will be reported per pass; `shuffle_seed` is the seed of the order with
  /// `--shuffle`.
  virtual void run_started(std::size_t /*count*/, std::optional<std::uint64_t> /*shuffle_seed*/) {}
  virtual void check_started(const CheckEntry& /*entry*/) {}
  /// Once per check that runs longer than `threshold` (only when checks run concurrently).
  virtual void check_running_long(const CheckEntry& /*entry*/,
                                  std::chrono::milliseconds /*threshold*/) {}
  virtual void check_finished(const CheckReport& /*report*/) {}
  virtual void run_finished(const RunTotals& /*totals*/) {}
  /// A pass over the selected checks begins; `index` counts from 0.
  virtual void iteration_started(std::size_t /*index*/) {}
  /// The pass ended, with its totals.
  virtual void iteration_finished(std::size_t /*index*/, const RunTotals& /*totals*/) {}
  /// A listing of `count` checks begins.
  virtual void list_started(std::size_t /*count*/) {}
  /// A check of the listing, in run order; `ignored`: a run would report it ignored.
  virtual void check_listed(const CheckEntry& /*entry*/, bool /*ignored*/) {}
  /// The listing ended: `count` checks, `ignored` of them ignored.
  virtual void list_finished(std::size_t /*count*/, std::size_t /*ignored*/) {}
};

/// What the options ask of every report format.
struct ReportStyle {
  bool color = false;        ///< colour the result words (text formats only)
  bool show_output = false;  ///< show the output of passed checks too
  /// A check's line is written whole when it finishes, not begun when it starts: checks may
  /// overlap, or a failed one may run again.
  bool concurrent = false;
  std::string suite;         ///< the suite's name where a format carries one (JUnit)
  bool report_time = false;  ///< show each check's time (pretty and json)
  /// With `--ensure-time`: the limits checks' times are shown against.
  std::optional<TimeLimits> time_limits;
};

}  // namespace vesk::checks::inline VESK_ABI
