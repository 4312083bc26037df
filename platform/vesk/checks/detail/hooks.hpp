#pragma once
// What the runner's own tests change of a run: settings no program has a use for.

#include <chrono>
#include <cstddef>
#include <functional>
#include <span>
#include <string_view>

#include <vesk/abi.hpp>
#include <vesk/checks/registry.hpp>
#include <vesk/checks/runner.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

struct RunnerHooks {
  /// How long a check runs, with more than one thread, before its "has been running for over"
  /// notice.
  std::chrono::milliseconds long_running_notice = std::chrono::seconds(60);
  /// Asked before each check thread starts, with the number of check threads running; `false`
  /// makes that start fail as when the system has no thread to give.
  std::function<bool(const CheckEntry& entry, std::size_t running)> thread_start{};
};

/// `run` with the hooks set.
int run(std::span<const CheckEntry* const> registry, std::span<const std::string_view> argv,
        const RunnerIo& io, const RunnerHooks& hooks);

}  // namespace vesk::checks::inline VESK_ABI::detail
