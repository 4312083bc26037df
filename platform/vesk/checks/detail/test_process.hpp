#pragma once
// A test process: a fork of the supervising process that runs some of its checks on threads,
// as a run without supervision would, and tells the supervisor what happens to each through
// an event ring. Its standard output and error go to spools the supervisor reads.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include <signal.h>
#include <sys/types.h>

#include <vesk/abi.hpp>
#include <vesk/checks/detail/channel.hpp>
#include <vesk/checks/detail/event_ring.hpp>
#include <vesk/checks/detail/exit_guard.hpp>
#include <vesk/checks/detail/scheduler.hpp>
#include <vesk/checks/detail/spool.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

/// How far a check got in a test process. The supervisor learns it from the channel too, but
/// what was gathered and not yet sent dies with the process; this does not.
enum class Progress : std::uint8_t { not_started, started, finished };

/// Memory the supervisor and its test processes share.
struct SharedState {
  ExitNote exit;                       ///< how the current test process called `exit`, if it did
  std::atomic<std::uint32_t> stop{0};  ///< set: start no further check
  /// One per check of the supervisor's list, by position; the memory right after this.
  std::span<std::atomic<Progress>> progress;
};

/// The signal settings a test process starts from: the program's own, not the supervisor's.
struct SignalSettings {
  sigset_t mask;
  struct sigaction child;  ///< SIGCHLD's
};

/// What a test process runs.
struct TestWork {
  std::span<const Selected> checks;        ///< the supervisor's list
  std::span<const std::size_t> positions;  ///< which of them, in this order
  const SchedulerSettings* scheduler = nullptr;
  /// One check alone: its output goes straight to the one spool both descriptors write to, so
  /// that all of it is there, in order, however the process ends.
  bool solo = false;
};

class TestProcess {
 public:
  /// Where the process's standard output and error go (the same spool for both, or two).
  struct Spools {
    const Spool* out;
    const Spool* err;
  };

  /// Whether the process's events tell how far its spools reached: with one check at a time,
  /// where output can be told to a check. Otherwise `SpoolEnds::kUntracked`.
  static bool tracks_ends(const TestWork& work) noexcept {
    return work.solo || work.scheduler->threads == 1;
  }

  /// Forks a test process for `work`; none when the system refuses one.
  static std::optional<TestProcess> start(const TestWork& work, SharedState& shared,
                                          const SignalSettings& signals);

  TestProcess(TestProcess&& other) noexcept;
  TestProcess& operator=(TestProcess&&) = delete;
  TestProcess(const TestProcess&) = delete;
  TestProcess& operator=(const TestProcess&) = delete;
  /// Kills and reaps the process if it was not reaped.
  ~TestProcess();

  pid_t pid() const noexcept { return pid_; }
  /// The reading end of the pipe that wakes the supervisor for events, non-blocking; it reads
  /// as ended once the process is gone.
  int bell() const noexcept { return bell_; }
  /// The process's events.
  EventRing& events() noexcept { return events_; }
  const Spool& out() const noexcept { return out_; }
  /// Standard error's spool: standard output's for a solo process that captures.
  const Spool& err() const noexcept { return err_ ? *err_ : out_; }
  /// Whether everything the process writes is its one check's output.
  bool whole_output() const noexcept { return !err_; }
  /// Whether its events tell how far its spools reached (`tracks_ends` of its work).
  bool tracks_ends() const noexcept { return tracks_ends_; }
  /// How far its spools reach now.
  SpoolEnds ends() const noexcept { return {out().size(), err().size()}; }

  /// Waits for the process to end, at once when `block` is false; its wait status once ended.
  std::optional<int> reap(bool block);

 private:
  TestProcess(pid_t pid, int bell, EventRing events, Spool out, std::optional<Spool> err,
              bool tracks_ends) noexcept
      : pid_(pid),
        bell_(bell),
        events_(std::move(events)),
        out_(std::move(out)),
        err_(std::move(err)),
        tracks_ends_(tracks_ends) {}

  pid_t pid_;
  int bell_;
  EventRing events_;
  Spool out_;
  std::optional<Spool> err_;
  bool tracks_ends_;
  bool reaped_ = false;
};

}  // namespace vesk::checks::inline VESK_ABI::detail
