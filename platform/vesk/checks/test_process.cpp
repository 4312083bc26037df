#include <vesk/checks/detail/test_process.hpp>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include <vesk/checks/detail/capture.hpp>
#include <vesk/checks/detail/channel.hpp>
#include <vesk/checks/detail/descriptors.hpp>
#include <vesk/checks/runner.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

namespace {

// The test process's side of the channel. Events go to the ring as they happen; the bell
// rings when the scheduler waits for a check, when a few milliseconds or many bytes have
// gathered, and at the end: a ring per event would cost a system call per event, and wake the
// supervisor per event.
class ChannelWriter final : public RunEvents {
 public:
  ChannelWriter(EventRing& ring, int bell, std::span<const std::size_t> positions,
                const TestProcess::Spools& spools, bool track_ends, SharedState& shared)
      : ring_(ring),
        bell_(bell),
        positions_(positions),
        spools_(spools),
        track_ends_(track_ends),
        shared_(shared) {}

  void check_started(std::size_t position) override {
    mark(position, Progress::started);
    send(event(ChildEvent::Kind::started, position));
  }

  void check_running_long(std::size_t position, std::chrono::milliseconds threshold) override {
    ChildEvent e = event(ChildEvent::Kind::running_long, position);
    e.threshold = threshold;
    send(e);
    ring_bell();
  }

  void check_finished(std::size_t position, CheckReport report) override {
    // What the check printed through C stdio belongs before its end.
    std::fflush(stdout);
    std::fflush(stderr);
    ChildEvent e = event(ChildEvent::Kind::finished, position);
    e.report = std::move(report);
    send(e);
    mark(position, Progress::finished);
  }

  void run_error(std::string text) override {
    ChildEvent e = event(ChildEvent::Kind::error, 0);
    e.error = std::move(text);
    send(e);
    ring_bell();
  }

  bool stopped() const override { return failed_ || shared_.stop.load() != 0; }

  void idle() override { ring_bell(); }

  void done() {
    send(event(ChildEvent::Kind::done, 0));
    ring_bell();
  }

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kGatherFor{5};
  static constexpr std::size_t kGatherBytes = 32 * 1024;

  void mark(std::size_t position, Progress progress) {
    shared_.progress[positions_[position]].store(progress, std::memory_order_relaxed);
  }

  ChildEvent event(ChildEvent::Kind kind, std::size_t position) const {
    ChildEvent e;
    e.kind = kind;
    const bool of_check = kind != ChildEvent::Kind::done && kind != ChildEvent::Kind::error;
    e.position = of_check ? static_cast<std::uint32_t>(positions_[position]) : 0;
    // Only where output can be told to a check (one at a time) is it worth two system calls.
    if (track_ends_) e.ends = {spools_.out->size(), spools_.err->size()};
    return e;
  }

  void send(const ChildEvent& e) {
    if (failed_) return;
    if (unheard_ == 0) unheard_since_ = Clock::now();
    const std::string frame = encode(e);
    // A full ring waits for the supervisor, which must hear of it whatever was unheard before.
    ring_.write(frame, [this] { ring(); });
    unheard_ += frame.size();
    if (unheard_ >= kGatherBytes || Clock::now() - unheard_since_ >= kGatherFor) ring_bell();
  }

  void ring_bell() {
    if (unheard_ != 0) ring();
  }

  void ring() {
    if (failed_) return;
    // Nobody to hear it: the supervisor has gone, and this process with it soon.
    if (!write_all(bell_, "!")) failed_ = true;
    unheard_ = 0;
  }

  EventRing& ring_;
  const int bell_;
  const std::span<const std::size_t> positions_;
  const TestProcess::Spools& spools_;
  const bool track_ends_;
  SharedState& shared_;
  std::size_t unheard_ = 0;  // bytes written to the ring since the bell last rang
  Clock::time_point unheard_since_;
  bool failed_ = false;
};

// Everything the test process does; it never returns into the caller's code.
[[noreturn]] void test_main(const TestWork& work, const TestProcess::Spools& spools,
                            EventRing& events, int bell, SharedState& shared,
                            const SignalSettings& signals, pid_t supervisor) {
  try {
    // The checks, and the programs they start, see the program's own signal settings.
    ::sigaction(SIGCHLD, &signals.child, nullptr);
    ::pthread_sigmask(SIG_SETMASK, &signals.mask, nullptr);
#if defined(__linux__)
    // Never outlive the supervisor: nobody would read or end this process.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    if (::getppid() != supervisor) ::_exit(kFailedStatus);
    if (::dup2(spools.out->fd(), STDOUT_FILENO) < 0 ||
        ::dup2(spools.err->fd(), STDERR_FILENO) < 0) {
      ::_exit(kFailedStatus);
    }

    std::vector<Selected> mine;
    mine.reserve(work.positions.size());
    for (const std::size_t position : work.positions) mine.push_back(work.checks[position]);
    SchedulerSettings settings = *work.scheduler;
    if (settings.execute.nocapture) {
      settings.execute.out = stdout;
      settings.execute.err = stderr;
    } else if (work.solo) {
      settings.execute.descriptor = spools.out->fd();
    }
    if (work.solo) settings.threads = 1;

    prepare_standard_streams();
    {
      std::optional<StandardCapture> standard_streams;
      if (!settings.execute.nocapture) standard_streams.emplace();
      // The supervisor learns of an `exit` from the note; the message would only be noise.
      const ExitGuard guard(nullptr, &shared.exit);
      ChannelWriter writer(events, bell, work.positions, spools, TestProcess::tracks_ends(work),
                           shared);
      run_checks(mine, settings, writer);
      writer.done();
    }
    std::fflush(nullptr);
    ::_exit(0);
  } catch (...) {
    ::_exit(kFailedStatus);
  }
}

}  // namespace

std::optional<TestProcess> TestProcess::start(const TestWork& work, SharedState& shared,
                                              const SignalSettings& signals) {
  std::optional<Spool> out = Spool::open();
  if (!out) return std::nullopt;
  // A solo process that captures writes everything to one spool: its check's output, in order.
  std::optional<Spool> err;
  if (!work.solo || work.scheduler->execute.nocapture) {
    err = Spool::open();
    if (!err) return std::nullopt;
  }
  std::optional<EventRing> events = EventRing::create();
  if (!events) return std::nullopt;
  int bell[2];
  if (::pipe2(bell, O_CLOEXEC) != 0) return std::nullopt;

  shared.exit.how.store(ExitNote::none);
  shared.exit.by_check.store(0);
  for (const std::size_t position : work.positions) {
    shared.progress[position].store(Progress::not_started, std::memory_order_relaxed);
  }
  // Unwritten stdio buffers would be written again by the copy in the test process.
  std::fflush(nullptr);
  const pid_t supervisor = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(bell[0]);
    ::close(bell[1]);
    return std::nullopt;
  }
  const Spools spools{&*out, err ? &*err : &*out};
  if (pid == 0) {
    ::close(bell[0]);
    test_main(work, spools, *events, bell[1], shared, signals, supervisor);
  }
  ::close(bell[1]);
  ::fcntl(bell[0], F_SETFL, ::fcntl(bell[0], F_GETFL) | O_NONBLOCK);
  return TestProcess(pid, bell[0], std::move(*events), std::move(*out), std::move(err),
                     tracks_ends(work));
}

TestProcess::TestProcess(TestProcess&& other) noexcept
    : pid_(other.pid_),
      bell_(other.bell_),
      events_(std::move(other.events_)),
      out_(std::move(other.out_)),
      err_(std::move(other.err_)),
      tracks_ends_(other.tracks_ends_),
      reaped_(other.reaped_) {
  other.pid_ = -1;
  other.bell_ = -1;
  other.reaped_ = true;
}

TestProcess::~TestProcess() {
  if (!reaped_ && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    reap(true);
  }
  if (bell_ >= 0) ::close(bell_);
}

std::optional<int> TestProcess::reap(bool block) {
  for (;;) {
    int status = 0;
    const pid_t got = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
    if (got == pid_) {
      reaped_ = true;
      return status;
    }
    if (got < 0 && errno == EINTR) continue;
    // Not ended yet, or no longer ours to wait for (ECHILD: ended, status unknown).
    if (got < 0) {
      reaped_ = true;
      return 0;
    }
    return std::nullopt;
  }
}

}  // namespace vesk::checks::inline VESK_ABI::detail
