/*
 * Narrows the registry to the checks a run covers. `select_checks` builds the list in table order;
 * `keep_containing` and `keep_shard` then shrink a finished selection in place, adding what they
 * drop to `filtered_out`, so that kept and dropped still sum to the registry's size.
 */
#include <vesk/checks/detail/selection.hpp>

#include <algorithm>
#include <string>
#include <string_view>

#include <vesk/checks/detail/options.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

namespace {

bool matches(std::string_view name, std::string_view filter, bool exact) {
  return exact ? name == filter : name.find(filter) != std::string_view::npos;
}

// False for an empty list: an empty `skip` drops nothing, but empty `filters` would drop
// everything, so `select_checks` tests for that first.
bool matches_any(std::string_view name, const std::vector<std::string>& filters, bool exact) {
  return std::any_of(filters.begin(), filters.end(),
                     [&](const std::string& filter) { return matches(name, filter, exact); });
}

}  // namespace

Selection select_checks(std::span<const CheckEntry* const> registry, const Options& options) {
  Selection selection;
  for (const CheckEntry* entry : registry) {
    if (!options.filters.empty() && !matches_any(entry->name, options.filters, options.exact)) {
      continue;
    }
    if (matches_any(entry->name, options.skip, options.exact)) continue;
    if (options.exclude_should_panic && entry->expect_failure.mode != ExpectFailure::Mode::no) {
      continue;
    }
    bool ignore = entry->ignore;
    switch (options.run_ignored()) {
      case RunIgnored::no:
        break;
      case RunIgnored::only:
        // This `continue` belongs to the loop, not the switch: the entry is left out and counts as
        // filtered out.
        if (!entry->ignore) continue;
        ignore = false;
        break;
      case RunIgnored::include:
        ignore = false;
        break;
    }
    selection.checks.push_back({entry, ignore});
  }
  selection.filtered_out = registry.size() - selection.checks.size();
  return selection;
}

void keep_containing(Selection& selection, std::string_view text) {
  const std::size_t before = selection.checks.size();
  std::erase_if(selection.checks,
                [&](const Selected& check) { return !matches(check.entry->name, text, false); });
  selection.filtered_out += before - selection.checks.size();
}

void keep_shard(Selection& selection, Shard shard) {
  std::vector<Selected> kept;
  kept.reserve(selection.checks.size() / shard.count + 1);
  // Deals checks out in turn: of 7 checks, index 1 of 3 keeps positions 1 and 4. `shard.count`
  // must not be 0, as the reserve above divides by it.
  for (std::size_t i = shard.index; i < selection.checks.size(); i += shard.count) {
    kept.push_back(selection.checks[i]);
  }
  selection.filtered_out += selection.checks.size() - kept.size();
  selection.checks = std::move(kept);
}

}  // namespace vesk::checks::inline VESK_ABI::detail
