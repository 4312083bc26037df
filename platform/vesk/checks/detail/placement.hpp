#pragma once
// Where a check's thread starts. The kernel puts a new thread on the least busy processor,
// often an idle one, and waking an idle processor costs more than a short check takes to run:
// on virtual machines several times more. The runner therefore starts the thread of a check
// that is likely short, or that runs alone, on the scheduler's own processor; the thread gives
// itself every processor back as its first step, so the kernel may still move it.

#if defined(__linux__)
#include <sched.h>

#include <vesk/abi.hpp>
#endif

namespace vesk::checks::inline VESK_ABI::detail {

#if defined(__linux__)

/// The processors of the thread that makes it, which it may keep on one of them for a while.
/// Everything but `free_current_thread` is for that thread only.
class Placement {
 public:
  Placement() noexcept { known_ = ::sched_getaffinity(0, sizeof(allowed_), &allowed_) == 0; }
  ~Placement() { let_go(); }
  Placement(const Placement&) = delete;
  Placement& operator=(const Placement&) = delete;

  /// Keeps this thread, and so each thread it starts, on the processor it is running on, until
  /// `let_go`. Changing a thread's processors costs microseconds, so it stays kept between
  /// starts. Does nothing where that cannot be done.
  void keep_here() noexcept {
    if (kept_ || !known_) return;
    const int cpu = ::sched_getcpu();
    if (cpu < 0 || cpu >= CPU_SETSIZE) return;
    cpu_set_t here;
    CPU_ZERO(&here);
    CPU_SET(cpu, &here);
    kept_ = ::sched_setaffinity(0, sizeof(here), &here) == 0;
  }

  /// Gives this thread its processors back.
  void let_go() noexcept {
    if (!kept_) return;
    free_current_thread();
    kept_ = false;
  }

  /// Gives the calling thread, one that this thread started, the processors recorded here.
  void free_current_thread() const noexcept {
    if (known_) ::sched_setaffinity(0, sizeof(allowed_), &allowed_);
  }

 private:
  cpu_set_t allowed_;
  bool known_ = false;
  bool kept_ = false;
};

#else

class Placement {
 public:
  void keep_here() noexcept {}
  void let_go() noexcept {}
  void free_current_thread() const noexcept {}
};

#endif

}  // namespace vesk::checks::inline VESK_ABI::detail
