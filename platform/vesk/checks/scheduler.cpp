#include <vesk/checks/detail/scheduler.hpp>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <vesk/checks/detail/lifecycle.hpp>
#include <vesk/checks/detail/placement.hpp>
#include <vesk/checks/detail/thread.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::microseconds kPollFor{50};

// A check that runs for less than this gains less from a processor of its own than waking an
// idle one costs (`Placement`).
constexpr std::chrono::duration<double> kShortCheck = std::chrono::microseconds(10);

// The report of a check that did not run.
CheckReport report_of(const CheckEntry& entry, Status status) {
  CheckReport report;
  report.entry = &entry;
  report.status = status;
  return report;
}

// Starts checks in order, at most `threads` at once, and tells every event from the calling
// thread. Check threads only hand their finished report over, under `mutex_`.
class Scheduler {
 public:
  Scheduler(std::span<const Selected> checks, const SchedulerSettings& settings, RunEvents& events)
      : checks_(checks), settings_(settings), events_(events) {}

  ~Scheduler() {
    // Normally all are joined already; this is for an exception out of a reporter.
    for (auto& [id, running] : running_) {
      if (running.thread.joinable()) running.thread.join();
    }
    join_finished();
  }

  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  void run() {
    done_.reserve(checks_.size());
    for (std::size_t position = 0; position < checks_.size(); ++position) {
      // Once stopped (the report cannot be written), nothing new starts; the running ones are
      // still joined below.
      if (stopped()) break;
      const Selected& check = checks_[position];
      const CheckEntry& entry = *check.entry;
      events_.check_started(position);
      if (check.ignore) {
        events_.check_finished(position, report_of(entry, Status::ignored));
      } else if (entry.example_flags.no_run) {
        events_.check_finished(position, report_of(entry, Status::ok));
      } else {
        start_check(position);
      }
      // With one thread this waits for the check just started, so reports follow the order.
      while (running_.size() >= settings_.threads) wait_one();
    }
    while (!running_.empty()) wait_one();
    join_finished();
  }

 private:
  struct Running {
    std::thread thread;
    Clock::time_point notice_at;
    bool noticed = false;
  };

  bool stopped() const { return (settings_.stop_after_failure && failed_) || events_.stopped(); }

  // Starts the check at `position` on a thread of its own. When the system has no thread to
  // give (too little memory for another stack, a process limit), the start is retried each
  // time a running check finishes and so frees its thread; only with nothing left running does
  // the check fail.
  void start_check(std::size_t position) {
    for (;;) {
      const std::optional<std::system_error> refused = launch(position);
      if (!refused) return;
      // The thread of the check reported last may still hold what a new one needs.
      if (join_finished()) continue;
      if (running_.empty()) {
        CheckReport report = report_of(*checks_[position].entry, Status::failed);
        report.note = std::string("could not start a thread: ") + refused->what();
        report.fault = Fault::no_thread;
        events_.check_finished(position, std::move(report));
        after(*checks_[position].entry);
        return;
      }
      wait_one();
      // As in `run`: nothing new starts once stopped.
      if (stopped()) return;
    }
  }

  // Starts the thread of the check at `position`, or says why it could not.
  std::optional<std::system_error> launch(std::size_t position) {
    const CheckEntry& entry = *checks_[position].entry;
    Running& running = running_[position];
    running.notice_at = Clock::now() + settings_.long_running_notice;
    // The long-running notice is for concurrent runs only, as in libtest.
    running.noticed = settings_.threads == 1;
    try {
      if (settings_.thread_start && !settings_.thread_start(entry, running_.size() - 1)) {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
      }
      // Beside the scheduler when the check runs alone, as the scheduler only waits for it, or
      // when the check reported last was short, as this one likely is too.
      const bool beside = running_.size() == 1 || last_was_short_;
      if (beside) {
        placement_.keep_here();
      } else {
        placement_.let_go();
      }
      running.thread = std::thread([this, position, &entry, beside] {
        if (beside) placement_.free_current_thread();
        name_current_thread(entry.name);
        CheckReport report = execute(entry, settings_.execute);
        {
          const std::lock_guard<std::mutex> lock(mutex_);
          done_.emplace_back(position, std::move(report));
          handed_over_.fetch_add(1, std::memory_order_release);
        }
        ready_.notify_one();
      });
    } catch (const std::system_error& error) {
      running_.erase(position);
      return error;
    }
    return std::nullopt;
  }

  // Waits for one check to finish (telling notices meanwhile) and tells its end; its thread is
  // joined one report later (`retire`).
  void wait_one() {
    poll_briefly();
    if (handed_over_.load(std::memory_order_acquire) == taken_) events_.idle();
    std::unique_lock<std::mutex> lock(mutex_);
    while (done_.empty()) {
      const std::optional<Clock::time_point> deadline = next_notice();
      if (!deadline) {
        ready_.wait(lock);
        continue;
      }
      if (ready_.wait_until(lock, *deadline) != std::cv_status::timeout) continue;
      std::vector<std::size_t> due;
      const Clock::time_point now = Clock::now();
      for (auto& [position, running] : running_) {
        if (!running.noticed && running.notice_at <= now) {
          running.noticed = true;
          due.push_back(position);
        }
      }
      lock.unlock();
      for (const std::size_t position : due) {
        events_.check_running_long(position, settings_.long_running_notice);
      }
      lock.lock();
    }
    auto [position, report] = std::move(done_.front());
    done_.erase(done_.begin());
    ++taken_;
    lock.unlock();

    last_was_short_ = report.seconds < kShortCheck.count();
    failed_ = failed_ || report.status == Status::failed;
    const auto it = running_.find(position);
    retire(std::move(it->second.thread));
    running_.erase(it);
    const CheckEntry& entry = *checks_[position].entry;
    events_.check_finished(position, std::move(report));
    after(entry);
  }

  // After a check that ran: its suite's tear-down, once its last check of the run is over.
  void after(const CheckEntry& entry) {
    if (settings_.execute.lifecycle == nullptr) return;
    for (std::string& error : settings_.execute.lifecycle->finished(entry)) {
      events_.run_error(std::move(error));
    }
  }

  // Most checks are over within microseconds. Polling for about the time a thread start takes
  // before going to sleep keeps this thread's processor awake, and so spares it a wake-up per
  // check, which on virtual machines costs as much again.
  void poll_briefly() const {
    const Clock::time_point until = Clock::now() + kPollFor;
    while (handed_over_.load(std::memory_order_acquire) == taken_ && Clock::now() < until) {
      std::this_thread::yield();
    }
  }

  // Joins the thread of the check reported before, and keeps `thread` to join the same way.
  // A thread that has handed its report over still has to exit; joining it at once would put
  // the scheduler to sleep for that, which on virtual machines costs about what starting a
  // check does. One report later it has exited, and the join returns at once.
  void retire(std::thread thread) {
    join_finished();
    finished_ = std::move(thread);
  }

  // Joins the thread kept by `retire`; says whether there was one.
  bool join_finished() {
    if (!finished_.joinable()) return false;
    finished_.join();
    return true;
  }

  std::optional<Clock::time_point> next_notice() const {
    std::optional<Clock::time_point> next;
    for (const auto& [position, running] : running_) {
      if (!running.noticed && (!next || running.notice_at < *next)) next = running.notice_at;
    }
    return next;
  }

  const std::span<const Selected> checks_;
  const SchedulerSettings& settings_;
  RunEvents& events_;

  std::map<std::size_t, Running> running_;  // by position; touched by the calling thread only
  std::thread finished_;                    // the thread of the check reported last
  Placement placement_;          // this thread's processors, kept while it starts short checks
  bool last_was_short_ = false;  // whether the check reported last ran under kShortCheck
  bool failed_ = false;          // whether a check failed

  std::mutex mutex_;
  std::condition_variable ready_;
  std::atomic<std::size_t> handed_over_{0};  // reports put in done_ so far
  std::size_t taken_ = 0;                    // reports taken out of done_ so far
  // Guarded by mutex_. Room for every check is reserved up front, so that a check thread
  // handing its report over never allocates (and so cannot fail) when memory is short.
  std::vector<std::pair<std::size_t, CheckReport>> done_;
};

}  // namespace

void run_checks(std::span<const Selected> checks, const SchedulerSettings& settings,
                RunEvents& events) {
  Lifecycle lifecycle(checks);
  SchedulerSettings with_lifecycle = settings;
  with_lifecycle.execute.lifecycle = &lifecycle;
  {
    Scheduler scheduler(checks, with_lifecycle, events);
    scheduler.run();
  }
  for (std::string& error : lifecycle.end()) events.run_error(std::move(error));
}

}  // namespace vesk::checks::inline VESK_ABI::detail
