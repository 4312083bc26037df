#pragma once
// `--shuffle`: the checks in an order drawn from a seed, which the report prints so that an
// order that fails can be run again.

#include <cstdint>
#include <vector>

#include <vesk/abi.hpp>
#include <vesk/checks/detail/selection.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

/// Reorders `checks` as `seed` says. The same seed and list give the same order with any
/// compiler and library: the generator (SplitMix64) and the draw are spelled out here, since
/// std::shuffle and the standard distributions differ between libraries.
void shuffle_checks(std::vector<Selected>& checks, std::uint64_t seed);

/// A seed for a run that asked for none: a different one each run.
std::uint64_t fresh_seed() noexcept;

}  // namespace vesk::checks::inline VESK_ABI::detail
