#pragma once
// Where a check's thread starts. The kernel puts a new thread on the least busy processor,
// often an idle one, and waking an idle processor costs more than a short check takes to run:
// on virtual machines several times more. The runner therefore starts the thread of a check
// that is likely short, or that runs alone, on the scheduler's own processor; the thread gives
// itself every processor back as its first step, so the kernel may still move it.

#if defined(__linux__)
#include <sched.h>
#endif

namespace vesk::checks::detail {

#if defined(__linux__)

/// The processors the calling thread may use, as they were when this was made.
class Placement {
 public:
  Placement() noexcept { known_ = ::sched_getaffinity(0, sizeof(allowed_), &allowed_) == 0; }

  /// While alive, the calling thread, and so each thread it starts, stays on the processor it
  /// is running on. Does nothing where that cannot be done.
  class KeepHere {
   public:
    explicit KeepHere(const Placement& placement) noexcept : placement_(placement) {
      const int cpu = ::sched_getcpu();
      if (!placement_.known_ || cpu < 0 || cpu >= CPU_SETSIZE) return;
      cpu_set_t here;
      CPU_ZERO(&here);
      CPU_SET(cpu, &here);
      kept_ = ::sched_setaffinity(0, sizeof(here), &here) == 0;
    }
    ~KeepHere() {
      if (kept_) placement_.free_current_thread();
    }
    KeepHere(const KeepHere&) = delete;
    KeepHere& operator=(const KeepHere&) = delete;

   private:
    const Placement& placement_;
    bool kept_ = false;
  };

  /// Gives the calling thread back the processors this placement recorded.
  void free_current_thread() const noexcept {
    if (known_) ::sched_setaffinity(0, sizeof(allowed_), &allowed_);
  }

 private:
  cpu_set_t allowed_;
  bool known_ = false;
};

#else

class Placement {
 public:
  class KeepHere {
   public:
    explicit KeepHere(const Placement&) noexcept {}
  };
  void free_current_thread() const noexcept {}
};

#endif

}  // namespace vesk::checks::detail
