#pragma once
// The reporting side of a run: what was started and how each check ended, told to the reporter
// once per check, with the run's totals; what runs again (`--retries`) and what no longer starts
// (`--fail-fast`) follow from it.

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <vesk/abi.hpp>
#include <vesk/checks/detail/selection.hpp>
#include <vesk/checks/report.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

struct TallyRules {
  std::uint32_t retries = 0;              ///< how often a failed check runs again
  bool fail_fast = false;                 ///< nothing starts after a check failed for good
  std::optional<TimeLimits> time_limits;  ///< `--ensure-time`
};

class Tally {
 public:
  Tally(Reporter& reporter, std::span<const Selected> checks, std::size_t filtered_out,
        TallyRules rules = {});

  /// The check at `position` started; told to the reporter the first time only, so that a
  /// check that runs again is not announced again.
  void started(std::size_t position);
  void running_long(std::size_t position, std::chrono::milliseconds threshold);
  /// The check at `position` ended: told to the reporter, unless it failed with a try left, in
  /// which case it waits in `take_retries`.
  void finished(std::size_t position, CheckReport report);
  /// A failure of the run that belongs to no check; the run fails with it.
  void error(std::string text) { totals_.errors.push_back(std::move(text)); }

  /// The checks that failed with a try left, in the order they failed; each must run again
  /// and end in `finished`.
  std::vector<std::size_t> take_retries();
  /// Whether a check failed for good while `--fail-fast` is on: nothing more should start.
  bool stop_requested() const noexcept { return rules_.fail_fast && totals_.failed != 0; }
  /// Reports every check that never started as skipped, for `why`.
  void skip_unstarted(std::string_view why);

  /// Closes the pass over the checks with its time: the totals its end is reported with.
  const RunTotals& close(double seconds);
  const RunTotals& totals() const noexcept { return totals_; }

 private:
  Reporter& reporter_;
  std::span<const Selected> checks_;
  TallyRules rules_;
  RunTotals totals_;
  std::vector<bool> announced_;
  std::vector<std::vector<CheckReport>> failed_tries_;  // by position
  std::vector<std::size_t> retries_;
};

}  // namespace vesk::checks::inline VESK_ABI::detail
