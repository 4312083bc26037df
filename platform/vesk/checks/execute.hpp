#pragma once
// One check, run in the calling thread: its output captured, its abort caught and recorded,
// its outcome judged against what it expects.

#include <cstdio>

#include <vesk/checks/registry.hpp>
#include <vesk/checks/report.hpp>

namespace vesk::checks {

struct ExecuteSettings {
  bool nocapture = false;    ///< output goes to `out`, the failure record to `err`
  std::FILE* out = nullptr;  ///< used with `nocapture` only
  std::FILE* err = nullptr;  ///< used with `nocapture` only
  /// Without `nocapture`: when not negative, the check's output and failure record are written
  /// to this file descriptor as they come, unbuffered, instead of being kept in the report, so
  /// that they outlive a crash of the process.
  int descriptor = -1;
};

/// Runs `entry` and judges it. A check aborts by throwing (anything) or by returning a failure
/// text; either way `thread 'NAME' (TID) panicked at WHERE:\nMESSAGE\n` is recorded in its
/// output. WHERE is the `Failure`'s location, else (other exceptions, returned texts) the
/// entry's own position. Never throws.
CheckReport execute(const CheckEntry& entry, const ExecuteSettings& settings) noexcept;

}  // namespace vesk::checks
