#pragma once
// The reporters of a run told as one, and libtest's log, which is no format of its own.

#include <memory>
#include <string>
#include <vector>

#include <vesk/abi.hpp>
#include <vesk/checks/format.hpp>
#include <vesk/checks/report.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

/// libtest's log at `path`: a line per result ("ok NAME", "failed NAME", "ignored NAME"),
/// opened when the run starts.
std::unique_ptr<FileReporter> make_log_reporter(std::string path);

/// Tells each of its reporters every event, in the order they were added.
class ReporterList final : public Reporter {
 public:
  void add(Reporter& reporter) { reporters_.push_back(&reporter); }

  void run_started(std::size_t count, std::optional<std::uint64_t> shuffle_seed) override {
    for (Reporter* r : reporters_) r->run_started(count, shuffle_seed);
  }
  void iteration_started(std::size_t index) override {
    for (Reporter* r : reporters_) r->iteration_started(index);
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
  void iteration_finished(std::size_t index, const RunTotals& totals) override {
    for (Reporter* r : reporters_) r->iteration_finished(index, totals);
  }
  void run_finished(const RunTotals& totals) override {
    for (Reporter* r : reporters_) r->run_finished(totals);
  }
  void list_started(std::size_t count) override {
    for (Reporter* r : reporters_) r->list_started(count);
  }
  void check_listed(const CheckEntry& entry, bool ignored) override {
    for (Reporter* r : reporters_) r->check_listed(entry, ignored);
  }
  void list_finished(std::size_t count, std::size_t ignored) override {
    for (Reporter* r : reporters_) r->list_finished(count, ignored);
  }

 private:
  std::vector<Reporter*> reporters_;
};

}  // namespace vesk::checks::inline VESK_ABI::detail
