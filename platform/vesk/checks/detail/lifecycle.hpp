#pragma once
// What surrounds the checks of one run in one process: the program's listeners around each
// check, its environments, and the set-up and tear-down of each suite. Set-ups run from the
// thread of the first check that needs them, once; a suite is torn down after its last check
// of the run, the environments when the run ends.

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <vesk/abi.hpp>
#include <vesk/checks/failure.hpp>
#include <vesk/checks/registry.hpp>
#include <vesk/checks/detail/selection.hpp>
#include <vesk/checks/steps.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

class Lifecycle {
 public:
  /// For a run of `checks`, of which those marked ignored will not run.
  explicit Lifecycle(std::span<const Selected> checks);
  ~Lifecycle();
  Lifecycle(const Lifecycle&) = delete;
  Lifecycle& operator=(const Lifecycle&) = delete;

  /// Whether `entry` needs more than its own function: listeners, environments or a suite.
  bool surrounds(const CheckEntry& entry) const noexcept;

  /// Runs `entry` in the calling thread, within its check's recording of failures: the
  /// environments, the listeners, its suite, then its own steps. Throws the check's skip, if it
  /// skipped.
  void run(const CheckEntry& entry);

  /// `entry` was run and reported: after the last check of its suite, the suite's tear-down.
  /// Returns the failures of what was torn down, each a line for the run's errors.
  std::vector<std::string> finished(const CheckEntry& entry);

  /// Tears down what is still set up: the suites, then the environments in reverse order.
  std::vector<std::string> end();

 private:
  // One set-up, run once, and what came of it.
  struct Stage {
    std::mutex mutex;
    enum class Phase { waiting, up, failed, skipped, down } phase = Phase::waiting;
    std::vector<Failure> failures;
    std::string skip_reason;
    std::size_t remaining = 0;  // checks of this run still to finish (suites only)
  };

  // Sets `stage` up through `set_up` when it was not yet; false when the check must not run
  // (what it needs failed or skipped: recorded or noted in `steps`, `what` naming the set-up).
  bool ensure(Stage& stage, std::string_view what, void (*set_up)(Lifecycle&, const void*),
              const void* context, Steps& steps);

  std::vector<std::string> tear_down_suite(std::size_t index);

  bool environments_ = false;
  bool listeners_ = false;
  Stage environment_;
  std::size_t environments_up_ = 0;  // how many environments set up was asked of
  std::unique_ptr<Stage[]> suites_;
  std::size_t suite_count_ = 0;
};

/// Whether `entry` runs through `run_surrounded` rather than by its function alone.
bool surrounded(const CheckEntry& entry, const Lifecycle* lifecycle) noexcept;

/// Runs `entry` through `lifecycle` when given; else its own steps alone, as when a check is
/// run by hand.
void run_surrounded(const CheckEntry& entry, Lifecycle* lifecycle);

}  // namespace vesk::checks::inline VESK_ABI::detail
