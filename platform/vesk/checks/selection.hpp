#pragma once
// Which checks of the table a run covers, after filters, --skip and the ignored options.

#include <cstddef>
#include <span>
#include <vector>

#include <vesk/checks/options.hpp>
#include <vesk/checks/registry.hpp>

namespace vesk::checks {

struct Selected {
  const CheckEntry* entry = nullptr;
  bool ignore = false;  ///< reported as ignored instead of run (cleared by the ignored options)
};

struct Selection {
  std::vector<Selected> checks;  ///< in table order
  std::size_t filtered_out = 0;
};

/// The checks `options` select from `registry` (whose entries must not be null).
Selection select_checks(std::span<const CheckEntry* const> registry, const Options& options);

}  // namespace vesk::checks
