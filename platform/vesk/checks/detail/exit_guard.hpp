#pragma once
// A check that ends the process must not look like a run that succeeded: while a run is under
// way, `exit` and `quick_exit` end the process with the failure status instead.

#include <cstdio>

#include <vesk/checks/registry.hpp>

namespace vesk::checks::detail {

/// While alive, `exit` or `quick_exit` called from any thread writes `error: ...` to `err`
/// (naming the check when the caller is a check's own thread) and ends the process with
/// status 101 instead of the caller's. The handlers are registered once per process, at the
/// first guard; handlers and static destructors registered later still run before them.
class ExitGuard {
 public:
  explicit ExitGuard(std::FILE* err) noexcept;
  ~ExitGuard();
  ExitGuard(const ExitGuard&) = delete;
  ExitGuard& operator=(const ExitGuard&) = delete;

 private:
  int previous_fd_;
};

/// Marks the calling thread as the one running `entry`, for the guard's message.
class RunningCheck {
 public:
  explicit RunningCheck(const CheckEntry& entry) noexcept;
  ~RunningCheck();
  RunningCheck(const RunningCheck&) = delete;
  RunningCheck& operator=(const RunningCheck&) = delete;

 private:
  const CheckEntry* previous_;
};

}  // namespace vesk::checks::detail
