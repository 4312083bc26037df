#include <vesk/checks/detail/supervisor.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>
#include <csignal>

#include <vesk/checks/detail/channel.hpp>
#include <vesk/checks/detail/in_process.hpp>
#include <vesk/checks/detail/process_end.hpp>
#include <vesk/checks/detail/test_process.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

namespace {

using Clock = std::chrono::steady_clock;

// How long events gather on the channel before the supervisor reads them again. Each wake-up
// of the supervisor may wake an idle processor, which costs about what a short check takes;
// nobody reading the report can tell 2 ms.
constexpr std::chrono::milliseconds kGather{2};
// A take this large means events come fast, and a full ring makes its writer wait: take again
// at once.
constexpr std::size_t kFullRead = 32 * 1024;

// Set by SIGCHLD: a process (likely the test process) ended, and is worth a look.
volatile std::sig_atomic_t g_child_ended = 0;

void note_child_ended(int) {
  g_child_ended = 1;
}

// SIGCHLD ends the supervisor's wait. It is blocked but while waiting, so that a test process
// that ends between a look at it and the wait still ends the wait.
class ChildSignals {
 public:
  ChildSignals() {
    struct sigaction action {};
    action.sa_handler = note_child_ended;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_NOCLDSTOP | SA_RESTART;
    ::sigaction(SIGCHLD, &action, &saved_.child);
    sigset_t block;
    sigemptyset(&block);
    sigaddset(&block, SIGCHLD);
    ::pthread_sigmask(SIG_BLOCK, &block, &saved_.mask);
    waiting_ = saved_.mask;
    sigdelset(&waiting_, SIGCHLD);
  }
  ~ChildSignals() {
    ::pthread_sigmask(SIG_SETMASK, &saved_.mask, nullptr);
    ::sigaction(SIGCHLD, &saved_.child, nullptr);
  }
  ChildSignals(const ChildSignals&) = delete;
  ChildSignals& operator=(const ChildSignals&) = delete;

  const SignalSettings& saved() const noexcept { return saved_; }
  const sigset_t& waiting() const noexcept { return waiting_; }

 private:
  SignalSettings saved_;
  sigset_t waiting_;
};

// The state shared with the test processes, in memory both see: `SharedState`, then the
// progress of each of `checks` checks.
class SharedMemory {
 public:
  explicit SharedMemory(std::size_t checks)
      : size_(sizeof(SharedState) + checks * sizeof(std::atomic<Progress>)) {
    void* memory =
        ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return;
    state_ = new (memory) SharedState();
    static_assert(alignof(std::atomic<Progress>) <= alignof(SharedState));
    auto* progress = reinterpret_cast<std::atomic<Progress>*>(state_ + 1);
    for (std::size_t i = 0; i < checks; ++i) new (progress + i) std::atomic<Progress>();
    state_->progress = std::span(progress, checks);
  }
  ~SharedMemory() {
    if (state_ == nullptr) return;
    state_->~SharedState();
    ::munmap(state_, size_);
  }
  SharedMemory(const SharedMemory&) = delete;
  SharedMemory& operator=(const SharedMemory&) = delete;

  SharedState* get() const noexcept { return state_; }

 private:
  std::size_t size_;
  SharedState* state_ = nullptr;
};

timespec to_timespec(Clock::duration duration) {
  const auto ns = std::max<std::int64_t>(
      0, std::chrono::duration_cast<std::chrono::nanoseconds>(duration).count());
  return {static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

double seconds_since(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// Puts output the test process wrote itself into a check's captured output, before its abort
// record, which stays last.
void add_output(CheckReport& report, const std::string& bytes) {
  std::string& output = report.output;
  const std::string& panic = report.panic;
  const bool panic_last = !panic.empty() && output.size() >= panic.size() &&
                          output.compare(output.size() - panic.size(), panic.size(), panic) == 0;
  output.insert(panic_last ? output.size() - panic.size() : output.size(), bytes);
}

// A check started in a test process and not yet finished.
struct Flight {
  std::size_t position;
  Clock::time_point since;
};

// What a test process did, once it ended.
struct Watched {
  bool done = false;                  // it sent the end of its run
  int status = 0;                     // its wait status
  std::size_t started = 0;            // how many of its checks it started (they start in order)
  std::vector<Flight> in_flight;      // in start order
  std::vector<Flight> overran;        // in flight past the time limit: why it was ended
  std::vector<std::size_t> reported;  // whose end came over the channel
  // Finished before the process ended, but their reports died with it.
  std::vector<std::size_t> lost;
  bool channel_open = true;  // until the channel's end of file
  // Output the process wrote itself while one check alone was in flight, by that check.
  std::map<std::size_t, std::string> stray;
  std::vector<CheckReport> finished;  // a solo process's report, kept back
};

// The outcome of running one check again, alone in a test process.
struct Rerun {
  std::optional<CheckReport> report;  // when it finished
  std::optional<ProcessEnd> end;      // when it ended its process (or none could start)
  std::string output;
  double seconds = 0;
  std::string refused;  // why no test process could be started for it
};

class Supervisor {
 public:
  Supervisor(std::span<const Selected> checks, const SupervisorSettings& settings, Tally& tally,
             Writer& out, Writer& err, SharedState& shared, const ChildSignals& signals)
      : checks_(checks),
        settings_(settings),
        tally_(tally),
        out_(out),
        err_(err),
        shared_(shared),
        signals_(signals) {}

  void run(std::span<const std::size_t> order) {
    std::size_t next = 0;
    while (next < order.size() && !stopped()) {
      const std::span<const std::size_t> batch(order.data() + next, order.size() - next);
      std::optional<TestProcess> process = TestProcess::start(
          {checks_, batch, &settings_.scheduler, false}, shared_, signals_.saved());
      if (!process) {
        // No process to be had: the run goes on here, as without supervision.
        run_in_process(checks_, batch, settings_.scheduler, tally_, out_, err_.file());
        return;
      }
      Watched watched = watch(*process, batch, false);
      next += watched.started;
      if (watched.done) {
        if (!ended_cleanly(watched.status)) {
          run_error(process_end(watched.status, shared_.exit), "after its last check");
        }
        // A test process that finished without starting all it was given was told to stop.
        if (watched.started < batch.size()) return;
        continue;
      }
      if (watched.started == 0) {
        // Nothing started, so another process would fare no better.
        run_error(process_end(watched.status, shared_.exit), "before it started a check");
        return;
      }
      recover(watched);
    }
  }

 private:
  static bool ended_cleanly(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

  // Nothing new starts once the report cannot be written or `--fail-fast` saw a failure.
  bool stopped() const { return out_.failed() || tally_.stop_requested(); }

  // A failure of the run that belongs to no check.
  void run_error(const ProcessEnd& end, std::string_view when) {
    std::string text = "the test process " + process_phrase(end) + " " + std::string(when);
    err_.write("error: " + text + "\n");
    err_.flush();
    tally_.error(std::move(text));
  }

  // After a test process ended without finishing: the checks that overran are reported, the
  // others in flight run again alone, and the one that ends its process alone is the culprit.
  void recover(Watched& watched) {
    ProcessEnd end = process_end(watched.status, shared_.exit);
    if (!watched.overran.empty()) {
      end.kind = ProcessEnd::Kind::timed_out;
      end.limit = *settings_.timeout;
    }
    for (const Flight& flight : watched.overran) {
      CheckReport report = failed(flight.position, end);
      report.seconds = seconds_since(flight.since);
      report.output = std::move(watched.stray[flight.position]);
      conclude(flight.position, std::move(report));
    }
    // Those whose reports died with the process finished: they run again for their results.
    for (const std::size_t position : watched.lost) report_rerun(position, rerun(position));
    std::vector<std::size_t> suspects;
    for (const Flight& flight : watched.in_flight) {
      const bool overran =
          std::any_of(watched.overran.begin(), watched.overran.end(),
                      [&](const Flight& o) { return o.position == flight.position; });
      if (!overran) suspects.push_back(flight.position);
    }
    if (suspects.empty()) {
      if (watched.overran.empty()) run_error(end, "while no check was running");
      return;
    }
    std::vector<Rerun> reruns;
    for (const std::size_t position : suspects) reruns.push_back(rerun(position));
    // The death is explained by a check that overran or ends its process again alone; else it
    // is laid on every check it could have come from, which then all fail.
    const bool explained =
        !watched.overran.empty() ||
        std::any_of(reruns.begin(), reruns.end(), [](const Rerun& r) { return r.end.has_value(); });
    for (std::size_t i = 0; i < suspects.size(); ++i) {
      Rerun& r = reruns[i];
      const std::size_t position = suspects[i];
      if (!explained && !r.end && r.report->status == Status::ok) {
        CheckReport report = failed(position, end);
        report.note = "the test process " + process_phrase(end) + " while this check ran" +
                      beside(suspects, position) + "; run again alone, it passed";
        report.output = std::move(r.report->output);
        report.seconds = r.report->seconds;
        conclude(position, std::move(report));
      } else {
        report_rerun(position, std::move(r));
      }
    }
  }

  // What a check run again alone gave: its report, or why it ended its process.
  void report_rerun(std::size_t position, Rerun r) {
    if (r.report) {
      conclude(position, std::move(*r.report));
      return;
    }
    CheckReport report = failed(position, *r.end);
    if (!r.refused.empty()) report.note = r.refused;
    report.output = std::move(r.output);
    report.seconds = r.seconds;
    conclude(position, std::move(report));
  }

  // The end of a check the process did not report. Its start may not have come over the
  // channel either: the report announces it first all the same.
  void conclude(std::size_t position, CheckReport report) {
    tally_.started(position);
    tally_.finished(position, std::move(report));
  }

  // " beside a, b": the other checks in flight, if any.
  std::string beside(const std::vector<std::size_t>& suspects, std::size_t position) const {
    std::string text;
    for (const std::size_t other : suspects) {
      if (other == position) continue;
      text += text.empty() ? " beside " : ", ";
      text += checks_[other].entry->name;
    }
    return text;
  }

  CheckReport failed(std::size_t position, const ProcessEnd& end) const {
    CheckReport report;
    report.entry = checks_[position].entry;
    report.status = Status::failed;
    report.fault = fault_of(end);
    report.note = check_cause(end);
    return report;
  }

  Rerun rerun(std::size_t position) {
    Rerun result;
    std::optional<TestProcess> process = TestProcess::start(
        {checks_, std::span(&position, 1), &settings_.scheduler, true}, shared_, signals_.saved());
    if (!process) {
      result.end = ProcessEnd{};
      result.refused = std::string("could not start a test process: ") + std::strerror(errno);
      return result;
    }
    const Clock::time_point start = Clock::now();
    Watched watched = watch(*process, std::span(&position, 1), true);
    if (!watched.finished.empty()) {
      result.report = std::move(watched.finished.front());
      return result;
    }
    ProcessEnd end = process_end(watched.status, shared_.exit);
    if (!watched.overran.empty()) {
      end.kind = ProcessEnd::Kind::timed_out;
      end.limit = *settings_.timeout;
    }
    result.end = end;
    result.seconds = seconds_since(start);
    if (process->whole_output()) result.output = process->out().read(0, process->out().size());
    return result;
  }

  // Follows `process` until it ends, telling the tally what it reports (a solo process's
  // finished report is kept in the result instead).
  Watched watch(TestProcess& process, std::span<const std::size_t> positions, bool solo) {
    Watched watched;
    EventDecoder decoder;
    SpoolEnds consumed{0, 0};
    // The first events gather too: most short runs are over before the supervisor looks.
    Clock::time_point gather_until = Clock::now() + kGather;
    for (;;) {
      wait(process, watched, gather_until);
      const std::size_t read = drain(process, decoder, watched, consumed, solo);
      if (read >= kFullRead) {
        gather_until = Clock::now();
      } else if (read > 0) {
        // More are likely on the way: let them gather. A quiet channel is listened to again.
        gather_until = Clock::now() + kGather;
      }
      // A process that runs several checks at once tells nobody's output: it goes by as it comes.
      if (!process.tracks_ends()) settle(process, process.ends(), watched, consumed, false);
      if (stopped()) shared_.stop.store(1);

      std::optional<int> status;
      if (g_child_ended != 0) {
        g_child_ended = 0;
        status = process.reap(false);
      }
      if (!status && settings_.timeout) {
        const Clock::time_point now = Clock::now();
        const bool overran =
            std::any_of(watched.in_flight.begin(), watched.in_flight.end(),
                        [&](const Flight& f) { return now - f.since >= *settings_.timeout; });
        if (overran) {
          ::kill(process.pid(), SIGKILL);
          status = process.reap(true);
        }
      }
      if (!status) continue;
      // What it sent and wrote before it ended.
      drain(process, decoder, watched, consumed, solo);
      settle(process, process.ends(), watched, consumed, process.tracks_ends());
      watched.status = *status;
      if (!watched.done) account(positions, watched);
      return watched;
    }
  }

  // After a test process ended before the end of its run: what it started, what was in flight
  // and what overran, from the memory it shared, which outlives what it had not yet sent.
  void account(std::span<const std::size_t> positions, Watched& watched) {
    const Clock::time_point now = Clock::now();
    watched.started = 0;
    for (const std::size_t position : positions) {
      const Progress progress = shared_.progress[position].load(std::memory_order_relaxed);
      if (progress == Progress::not_started) continue;
      ++watched.started;
      // A check whose end was heard is done, whatever its mark says: the process may have died
      // between sending the end and marking it.
      if (std::find(watched.reported.begin(), watched.reported.end(), position) !=
          watched.reported.end()) {
        continue;
      }
      const auto same = [&](const Flight& f) { return f.position == position; };
      if (progress == Progress::finished) {
        std::erase_if(watched.in_flight, same);
        watched.lost.push_back(position);
      } else if (progress == Progress::started &&
                 std::none_of(watched.in_flight.begin(), watched.in_flight.end(), same)) {
        watched.in_flight.push_back({position, now});
      }
    }
    if (settings_.timeout) {
      for (const Flight& flight : watched.in_flight) {
        if (now - flight.since >= *settings_.timeout) watched.overran.push_back(flight);
      }
    }
  }

  // Sleeps until the channel has events (once `gather_until` passed), the process ends, or
  // a check in flight reaches the time limit.
  void wait(const TestProcess& process, const Watched& watched,
            Clock::time_point gather_until) const {
    const Clock::time_point now = Clock::now();
    std::optional<Clock::time_point> wake;
    if (settings_.timeout) {
      for (const Flight& flight : watched.in_flight) {
        const Clock::time_point limit = flight.since + *settings_.timeout;
        if (!wake || limit < *wake) wake = limit;
      }
    }
    const bool listen = watched.channel_open && now >= gather_until;
    if (watched.channel_open && !listen && (!wake || gather_until < *wake)) wake = gather_until;
    pollfd channel{process.bell(), POLLIN, 0};
    timespec timeout{};
    if (wake) timeout = to_timespec(*wake - now);
    ::ppoll(listen ? &channel : nullptr, listen ? 1 : 0, wake ? &timeout : nullptr,
            &signals_.waiting());
  }

  // Takes what the ring holds and handles its events; returns how many bytes it took.
  std::size_t drain(TestProcess& process, EventDecoder& decoder, Watched& watched,
                    SpoolEnds& consumed, bool solo) {
    // The bell only wakes: what it announced is in the ring before it rang.
    char rings[256];
    for (;;) {
      const ssize_t n = ::read(process.bell(), rings, sizeof rings);
      if (n < 0 && errno == EINTR) continue;
      // At its end the bell reads as ready for ever: wait for the process's end instead.
      if (n == 0) watched.channel_open = false;
      if (n <= 0) break;
    }
    const std::size_t total = process.events().read(decoder);
    while (std::optional<ChildEvent> event = decoder.next()) {
      const bool of_check =
          event->kind != ChildEvent::Kind::done && event->kind != ChildEvent::Kind::error;
      if (of_check && event->position >= checks_.size()) continue;
      handle(process, std::move(*event), watched, consumed, solo);
    }
    return total;
  }

  void handle(TestProcess& process, ChildEvent event, Watched& watched, SpoolEnds& consumed,
              bool solo) {
    const std::size_t position = event.position;
    switch (event.kind) {
      case ChildEvent::Kind::started:
        if (event.ends.tracked()) settle(process, event.ends, watched, consumed, true);
        watched.in_flight.push_back({position, Clock::now()});
        ++watched.started;
        tally_.started(position);
        break;
      case ChildEvent::Kind::running_long:
        tally_.running_long(position, event.threshold);
        break;
      case ChildEvent::Kind::finished: {
        if (event.ends.tracked()) settle(process, event.ends, watched, consumed, true);
        std::erase_if(watched.in_flight, [&](const Flight& f) { return f.position == position; });
        watched.reported.push_back(position);
        CheckReport& report = event.report;
        report.entry = checks_[position].entry;
        if (process.whole_output()) {
          report.output = process.out().read(0, event.ends.out);
        } else if (const auto it = watched.stray.find(position); it != watched.stray.end()) {
          add_output(report, it->second);
          watched.stray.erase(it);
        }
        if (solo) {
          watched.finished.push_back(std::move(report));
        } else {
          tally_.finished(position, std::move(report));
        }
        break;
      }
      case ChildEvent::Kind::done:
        watched.done = true;
        break;
      case ChildEvent::Kind::error:
        err_.write("error: " + event.error + "\n");
        err_.flush();
        tally_.error(std::move(event.error));
        break;
    }
  }

  // Takes what the process wrote itself up to `to`: a check's when it is known (`attributable`)
  // that one alone was in flight meanwhile and output is captured, else passed on.
  void settle(const TestProcess& process, SpoolEnds to, Watched& watched, SpoolEnds& consumed,
              bool attributable) {
    if (process.whole_output()) return;
    const std::string out_bytes = process.out().read(consumed.out, to.out);
    const std::string err_bytes = process.err().read(consumed.err, to.err);
    consumed.out = std::max(consumed.out, to.out);
    consumed.err = std::max(consumed.err, to.err);
    if (out_bytes.empty() && err_bytes.empty()) return;
    if (attributable && !settings_.scheduler.execute.nocapture && watched.in_flight.size() == 1) {
      watched.stray[watched.in_flight.front().position] += out_bytes + err_bytes;
      return;
    }
    Writer& out = settings_.report_owns_stdout ? err_ : out_;
    out.write(out_bytes);
    out.flush();
    err_.write(err_bytes);
    err_.flush();
  }

  const std::span<const Selected> checks_;
  const SupervisorSettings& settings_;
  Tally& tally_;
  Writer& out_;
  Writer& err_;
  SharedState& shared_;
  const ChildSignals& signals_;
};

}  // namespace

void supervise(std::span<const Selected> checks, std::span<const std::size_t> positions,
               const SupervisorSettings& settings, Tally& tally, Writer& out, Writer& err) {
  const SharedMemory shared(checks.size());
  if (shared.get() == nullptr) {
    run_in_process(checks, positions, settings.scheduler, tally, out, err.file());
    return;
  }
  const ChildSignals signals;
  Supervisor(checks, settings, tally, out, err, *shared.get(), signals).run(positions);
}

}  // namespace vesk::checks::inline VESK_ABI::detail
