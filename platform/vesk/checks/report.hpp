#pragma once
// Reporting: the runner tells a reporter what happens (run started, check started, check still
// running, check finished, run finished); each report format is a reporter.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <vesk/checks/registry.hpp>

namespace vesk::checks {

enum class Format : std::uint8_t { pretty, terse, json, junit };

inline constexpr std::string_view kFormatChoices[] = {"pretty", "terse", "json", "junit"};
constexpr std::span<const std::string_view> choices_of(Format) noexcept {
  return kFormatChoices;
}

enum class Status : std::uint8_t { ok, failed, ignored };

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
};

/// Receives the events of a run, all from one thread, in the order they happen.
class Reporter {
 public:
  virtual ~Reporter() = default;
  /// `shuffle_seed` is the seed of the order with `--shuffle`.
  virtual void run_started(std::size_t count, std::optional<std::uint64_t> shuffle_seed) = 0;
  virtual void check_started(const CheckEntry& entry) = 0;
  /// Once per check that runs longer than `threshold` (only when checks run concurrently).
  virtual void check_running_long(const CheckEntry& entry, std::chrono::milliseconds threshold) = 0;
  virtual void check_finished(const CheckReport& report) = 0;
  virtual void run_finished(const RunTotals& totals) = 0;
};

struct ReportStyle {
  Format format = Format::pretty;
  bool color = false;        ///< colour the result words (text formats only)
  bool show_output = false;  ///< show the output of passed checks too
  bool concurrent = false;   ///< checks may overlap: a line is written when a check finishes
  std::string suite;         ///< the suite's name where a format carries one (JUnit)
};

}  // namespace vesk::checks
