#pragma once
// What the scheduler tells about the checks it runs, by their position in the run's plan: to
// the reporter in a run without supervision, over the channel to the supervisor in a test
// process.

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <vesk/checks/detail/writer.hpp>
#include <vesk/checks/report.hpp>
#include <vesk/checks/selection.hpp>

namespace vesk::checks::detail {

/// Receives the scheduler's events, all from the scheduler's thread. `position` indexes the
/// checks the scheduler was given.
class RunEvents {
 public:
  virtual ~RunEvents() = default;
  virtual void check_started(std::size_t position) = 0;
  virtual void check_running_long(std::size_t position, std::chrono::milliseconds threshold) = 0;
  virtual void check_finished(std::size_t position, CheckReport report) = 0;
  /// Once true, no further check starts; the running ones still finish.
  virtual bool stopped() const = 0;
};

/// Hands each event to a reporter and keeps the run's totals.
class Tally {
 public:
  Tally(Reporter& reporter, std::span<const Selected> checks, std::size_t filtered_out)
      : reporter_(reporter), checks_(checks) {
    totals_.filtered_out = filtered_out;
  }

  void started(std::size_t position) { reporter_.check_started(*checks_[position].entry); }

  void running_long(std::size_t position, std::chrono::milliseconds threshold) {
    reporter_.check_running_long(*checks_[position].entry, threshold);
  }

  void finished(CheckReport report) {
    reporter_.check_finished(report);
    switch (report.status) {
      case Status::ok:
        ++totals_.passed;
        totals_.successes.push_back(std::move(report));
        break;
      case Status::failed:
        ++totals_.failed;
        totals_.failures.push_back(std::move(report));
        break;
      case Status::ignored:
        ++totals_.ignored;
        break;
    }
  }

  /// A failure of the run that belongs to no check; the run fails with it.
  void error(std::string text) { totals_.errors.push_back(std::move(text)); }

  /// Closes the run: its time, then the reporter's summary.
  const RunTotals& close(double seconds) {
    totals_.seconds = seconds;
    reporter_.run_finished(totals_);
    return totals_;
  }

  const RunTotals& totals() const noexcept { return totals_; }

 private:
  Reporter& reporter_;
  std::span<const Selected> checks_;
  RunTotals totals_;
};

/// The events of checks run in this process, told straight to a tally. `positions` maps the
/// scheduler's positions to the tally's (none: the same); nothing new starts once `out` failed.
class TallyEvents final : public RunEvents {
 public:
  TallyEvents(Tally& tally, const Writer& out, std::span<const std::size_t> positions = {})
      : tally_(tally), out_(out), positions_(positions) {}

  void check_started(std::size_t position) override { tally_.started(map(position)); }
  void check_running_long(std::size_t position, std::chrono::milliseconds threshold) override {
    tally_.running_long(map(position), threshold);
  }
  void check_finished(std::size_t, CheckReport report) override {
    tally_.finished(std::move(report));
  }
  bool stopped() const override { return out_.failed(); }

 private:
  std::size_t map(std::size_t position) const {
    return positions_.empty() ? position : positions_[position];
  }

  Tally& tally_;
  const Writer& out_;
  std::span<const std::size_t> positions_;
};

}  // namespace vesk::checks::detail
