#include <vesk/checks/detail/in_process.hpp>

#include <optional>
#include <vector>

#include <vesk/checks/detail/capture.hpp>
#include <vesk/checks/detail/exit_guard.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

void run_in_process(std::span<const Selected> checks, std::span<const std::size_t> positions,
                    const SchedulerSettings& settings, Tally& tally, const Writer& out,
                    std::FILE* err) {
  std::vector<Selected> subset;
  if (!positions.empty()) {
    subset.reserve(positions.size());
    for (const std::size_t position : positions) subset.push_back(checks[position]);
    checks = subset;
  }
  prepare_standard_streams();
  // Both are in place before the first check thread starts and outlive the scheduler, which
  // joins every check thread before it returns.
  std::optional<StandardCapture> standard_streams;
  if (!settings.execute.nocapture) standard_streams.emplace();
  // A check that ends the process must not pass for a run that succeeded.
  const ExitGuard guard(err);
  TallyEvents events(tally, out, positions, err);
  run_checks(checks, settings, events);
}

}  // namespace vesk::checks::inline VESK_ABI::detail
