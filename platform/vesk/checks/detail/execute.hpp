#pragma once
// One check, run in the calling thread: its output captured, its abort caught and recorded,
// its outcome judged against what it expects.

#include <cstdio>

#include <vesk/abi.hpp>
#include <vesk/checks/registry.hpp>
#include <vesk/checks/report.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

class Lifecycle;

struct ExecuteSettings {
  bool nocapture = false;    ///< output goes to `out`, the failure record to `err`
  std::FILE* out = nullptr;  ///< used with `nocapture` only
  std::FILE* err = nullptr;  ///< used with `nocapture` only
  /// Without `nocapture`: when not negative, the check's output and failure record are written
  /// to this file descriptor as they come, unbuffered, instead of being kept in the report, so
  /// that they outlive a crash of the process.
  int descriptor = -1;
  /// The run's suites, environments and listeners; without one, a check run alone sets up and
  /// tears down what it needs itself.
  Lifecycle* lifecycle = nullptr;
};

/// Runs `entry` and judges it. A check fails by throwing (anything), by returning a failure
/// text or by recording failures (`add_failure`) before it ends; then
/// `thread 'NAME' (TID) panicked at WHERE:\nMESSAGE\n` is recorded in its output. WHERE is the
/// `Failure`'s location, else (other exceptions, returned texts) the entry's own position. A
/// check that failed more than once has the message "N failures:" and each failure on a line
/// of its own after its location, WHERE the first's; the report's `message` then sums them up
/// in a line. Never throws.
CheckReport execute(const CheckEntry& entry, const ExecuteSettings& settings) noexcept;

}  // namespace vesk::checks::inline VESK_ABI::detail
