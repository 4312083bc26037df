#pragma once
// Supervised runs: the checks run in test processes that this process watches. A test process
// that dies or overruns the time limit costs only the checks it had in flight: they run again,
// one per process, so that the one that ends its process is found and reported, and the rest
// of the run goes on in a fresh test process.

#include <chrono>
#include <optional>
#include <span>

#include <vesk/abi.hpp>
#include <vesk/checks/detail/events.hpp>
#include <vesk/checks/detail/scheduler.hpp>
#include <vesk/checks/writer.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

struct SupervisorSettings {
  SchedulerSettings scheduler;
  /// How long a check may run before its test process is ended.
  std::optional<std::chrono::seconds> timeout;
  /// What the test processes write to standard output themselves goes to standard error, so
  /// that a machine-readable report stays whole.
  bool report_owns_stdout = false;
};

/// Runs the checks of `checks` at `positions`, in this order, in supervised test processes and
/// tells `tally` of every event, from this thread. What the test processes write to their
/// standard output and error, where it is not a check's for certain, goes to `out` and `err`.
void supervise(std::span<const Selected> checks, std::span<const std::size_t> positions,
               const SupervisorSettings& settings, Tally& tally, Writer& out, Writer& err);

}  // namespace vesk::checks::inline VESK_ABI::detail
