#pragma once
// Runs checks on threads of their own, at most a given number at once, and tells what happens.

#include <chrono>
#include <cstddef>
#include <functional>
#include <span>

#include <vesk/abi.hpp>
#include <vesk/checks/detail/events.hpp>
#include <vesk/checks/detail/execute.hpp>
#include <vesk/checks/detail/selection.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

struct SchedulerSettings {
  ExecuteSettings execute;
  unsigned threads = 1;
  /// Start nothing more once a check failed (`--fail-fast`).
  bool stop_after_failure = false;
  /// How long a check runs, with more than one thread, before its long-running notice.
  std::chrono::milliseconds long_running_notice = std::chrono::seconds(60);
  /// Asked before each check thread starts; `false` makes the start fail (tests only).
  std::function<bool(const CheckEntry& entry, std::size_t running)> thread_start{};
};

/// Starts `checks` in order, at most `settings.threads` at once, and tells `events` of every
/// start, notice and end from the calling thread. Returns once every started check is over.
void run_checks(std::span<const Selected> checks, const SchedulerSettings& settings,
                RunEvents& events);

}  // namespace vesk::checks::inline VESK_ABI::detail
