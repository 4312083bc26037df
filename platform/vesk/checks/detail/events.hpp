#pragma once
// What the scheduler tells about the checks it runs, by their position in the run's plan: to
// the tally in a run without supervision, over the channel to the supervisor in a test
// process.

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <vesk/abi.hpp>
#include <vesk/checks/detail/selection.hpp>
#include <vesk/checks/detail/tally.hpp>
#include <vesk/checks/report.hpp>
#include <vesk/checks/writer.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

/// Receives the scheduler's events, all from the scheduler's thread. `position` indexes the
/// checks the scheduler was given.
class RunEvents {
 public:
  virtual ~RunEvents() = default;
  virtual void check_started(std::size_t position) = 0;
  virtual void check_running_long(std::size_t position, std::chrono::milliseconds threshold) = 0;
  virtual void check_finished(std::size_t position, CheckReport report) = 0;
  /// A failure of the run that belongs to no check (a suite's tear-down failed, say).
  virtual void run_error(std::string text) = 0;
  /// Once true, no further check starts; the running ones still finish.
  virtual bool stopped() const = 0;
  /// The scheduler is about to wait for a check: a moment to pass on what was gathered.
  virtual void idle() {}
};

/// The events of checks run in this process, told straight to a tally. `positions` maps the
/// scheduler's positions to the tally's (none: the same); nothing new starts once `out` failed.
class TallyEvents final : public RunEvents {
 public:
  TallyEvents(Tally& tally, const Writer& out, std::span<const std::size_t> positions = {},
              std::FILE* err = nullptr)
      : tally_(tally), out_(out), positions_(positions), err_(err) {}

  void check_started(std::size_t position) override { tally_.started(map(position)); }
  void check_running_long(std::size_t position, std::chrono::milliseconds threshold) override {
    tally_.running_long(map(position), threshold);
  }
  void check_finished(std::size_t position, CheckReport report) override {
    tally_.finished(map(position), std::move(report));
  }
  void run_error(std::string text) override {
    if (err_ != nullptr) {
      std::fprintf(err_, "error: %s\n", text.c_str());
      std::fflush(err_);
    }
    tally_.error(std::move(text));
  }
  bool stopped() const override { return out_.failed() || tally_.stop_requested(); }

 private:
  std::size_t map(std::size_t position) const {
    return positions_.empty() ? position : positions_[position];
  }

  Tally& tally_;
  const Writer& out_;
  std::span<const std::size_t> positions_;
  std::FILE* err_;
};

}  // namespace vesk::checks::inline VESK_ABI::detail
