#pragma once
// Which checks of the table a run covers, after filters, --skip and the ignored options.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <vesk/abi.hpp>
#include <vesk/checks/registry.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

// The options select; only their reader needs their layout.
struct Options;

struct Selected {
  const CheckEntry* entry = nullptr;
  bool ignore = false;  ///< reported as ignored instead of run (cleared by the ignored options)
};

struct Selection {
  std::vector<Selected> checks;  ///< in table order
  std::size_t filtered_out = 0;
};

/// Keeps the checks whose name contains `text`; the rest count as filtered out.
void keep_containing(Selection& selection, std::string_view text);

/// One of `count` disjoint parts of a selection, numbered from 0.
struct Shard {
  std::uint32_t index = 0;
  std::uint32_t count = 1;
};

/// The checks `options` select from `registry` (whose entries must not be null).
Selection select_checks(std::span<const CheckEntry* const> registry, const Options& options);

/// Keeps the checks of `shard`: every `count`-th check from the `index`-th, in table order, so
/// that the shards are disjoint, make up the selection together, and stay the same from run to
/// run and machine to machine. The rest count as filtered out.
void keep_shard(Selection& selection, Shard shard);

}  // namespace vesk::checks::inline VESK_ABI::detail
