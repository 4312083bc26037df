#pragma once
// The period of a live agent. The grammar keeps an absent `--period` absent; this rule is
// what turns it into the period the agent runs with.

#include <cstdint>
#include <optional>

#include <vesk/abi.hpp>

namespace vesk::cli::inline VESK_ABI {

/// Seconds between an agent's cadence wakes when no period is given.
inline constexpr std::uint64_t default_live_period = 480;

/// The period an agent runs with: the given one, else `default_live_period`.
constexpr std::uint64_t effective_period(std::optional<std::uint64_t> period) noexcept {
  return period.value_or(default_live_period);
}

}  // namespace vesk::cli::inline VESK_ABI
