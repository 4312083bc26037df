#pragma once
// A check that ends the process must not look like a run that succeeded: while a run is under
// way, `exit` and `quick_exit` end the process with the failure status instead.

#include <atomic>
#include <cstdint>
#include <cstdio>

#include <vesk/abi.hpp>
#include <vesk/checks/registry.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

/// How a guard ended its process, for a supervising process to read once the process is gone
/// (it lives in memory the two share).
struct ExitNote {
  enum How : std::uint32_t { none, exit, quick_exit };
  std::atomic<std::uint32_t> how{none};
  std::atomic<std::uint32_t> by_check{0};  ///< 1 when the caller was a check's own thread
};

/// While alive, `exit` or `quick_exit` called from any thread of the process that made the
/// guard writes `error: ...` to `err` when given (naming the check when the caller is a check's
/// own thread), records the call in `note` when given, and ends the process with status 101
/// instead of the caller's. A process a check forks exits as it asks. The handlers are
/// registered once per process, at the first guard; handlers and static destructors registered
/// later still run before them.
class ExitGuard {
 public:
  explicit ExitGuard(std::FILE* err, ExitNote* note = nullptr) noexcept;
  ~ExitGuard();
  ExitGuard(const ExitGuard&) = delete;
  ExitGuard& operator=(const ExitGuard&) = delete;

 private:
  int previous_fd_;
  ExitNote* previous_note_;
};

/// The check the calling thread runs, if it runs one.
const CheckEntry* running_check() noexcept;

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

}  // namespace vesk::checks::inline VESK_ABI::detail
