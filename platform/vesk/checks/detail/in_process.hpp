#pragma once
// Checks run in this process, as a run without supervision runs them.

#include <cstddef>
#include <cstdio>
#include <span>

#include <vesk/abi.hpp>
#include <vesk/checks/detail/events.hpp>
#include <vesk/checks/detail/scheduler.hpp>
#include <vesk/checks/writer.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

/// Runs the checks of `checks` at `positions`, in this order (all of them when empty), telling
/// `tally`, with
/// the standard streams captured (unless `nocapture`) and `exit` guarded against, reported to
/// `err`. Nothing new starts once `out` failed.
void run_in_process(std::span<const Selected> checks, std::span<const std::size_t> positions,
                    const SchedulerSettings& settings, Tally& tally, const Writer& out,
                    std::FILE* err);

}  // namespace vesk::checks::inline VESK_ABI::detail
