#pragma once
// The report formats, each a reporter: on a stream (pretty, terse, json, junit), kept in a
// file (json, junit), and libtest's log.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <vesk/abi.hpp>
#include <vesk/checks/detail/writer.hpp>
#include <vesk/checks/report.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

/// A reporter writing `style.format` to `out`. It flushes after each event.
std::unique_ptr<Reporter> make_reporter(const ReportStyle& style, Writer& out);

/// A reporter that keeps its report in a file.
class FileReporter : public Reporter {
 public:
  /// Why the file could not be written ("PATH: reason"), once that happened.
  virtual std::optional<std::string> error() const = 0;
};

/// `style.format` (json or junit) kept in the file at `path`, whole at every moment: after each
/// finished check it is written beside the file and renamed over it, so that a run killed at any
/// point leaves a document that reads, listing what finished.
std::unique_ptr<FileReporter> make_file_reporter(const ReportStyle& style, std::string path);

/// libtest's log at `path`: a line per result ("ok NAME", "failed NAME", "ignored NAME").
std::unique_ptr<FileReporter> make_log_reporter(std::string path);

/// Tells each of its reporters every event, in the order they were added.
class ReporterList final : public Reporter {
 public:
  void add(Reporter& reporter) { reporters_.push_back(&reporter); }

  void run_started(std::size_t count, std::optional<std::uint64_t> shuffle_seed) override {
    for (Reporter* r : reporters_) r->run_started(count, shuffle_seed);
  }
  void check_started(const CheckEntry& entry) override {
    for (Reporter* r : reporters_) r->check_started(entry);
  }
  void check_running_long(const CheckEntry& entry, std::chrono::milliseconds threshold) override {
    for (Reporter* r : reporters_) r->check_running_long(entry, threshold);
  }
  void check_finished(const CheckReport& report) override {
    for (Reporter* r : reporters_) r->check_finished(report);
  }
  void run_finished(const RunTotals& totals) override {
    for (Reporter* r : reporters_) r->run_finished(totals);
  }

 private:
  std::vector<Reporter*> reporters_;
};

// Each format's reporters, in a file of their own.
std::unique_ptr<Reporter> make_text_reporter(const ReportStyle& style, Writer& out);
std::unique_ptr<Reporter> make_json_reporter(const ReportStyle& style, Writer& out);
std::unique_ptr<FileReporter> make_json_file_reporter(const ReportStyle& style, std::string path);
std::unique_ptr<Reporter> make_junit_reporter(const ReportStyle& style, Writer& out);
std::unique_ptr<FileReporter> make_junit_file_reporter(const ReportStyle& style, std::string path);

}  // namespace vesk::checks::inline VESK_ABI::detail
