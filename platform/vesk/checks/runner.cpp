#include <vesk/checks/runner.hpp>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <signal.h>
#include <unistd.h>

#include <vesk/args/terminal.hpp>
#include <vesk/checks/detail/capture.hpp>
#include <vesk/checks/detail/exit_guard.hpp>
#include <vesk/checks/detail/list.hpp>
#include <vesk/checks/detail/placement.hpp>
#include <vesk/checks/detail/reporters.hpp>
#include <vesk/checks/detail/thread.hpp>
#include <vesk/checks/detail/writer.hpp>
#include <vesk/checks/execute.hpp>
#include <vesk/checks/options.hpp>
#include <vesk/checks/report.hpp>
#include <vesk/checks/selection.hpp>
#include <vesk/checks/shuffle.hpp>

namespace vesk::checks {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::microseconds kPollFor{50};

// A check that runs for less than this gains less from a processor of its own than waking an
// idle one costs (`detail::Placement`).
constexpr std::chrono::duration<double> kShortCheck = std::chrono::microseconds(10);

// The file-name part of the program's path, which names the suite in reports that carry a name.
std::string suite_name(std::span<const std::string_view> argv) {
  const std::string_view path = argv.empty() ? std::string_view() : argv.front();
  const std::string_view name = path.substr(path.find_last_of('/') + 1);
  return std::string(name.empty() ? "checks" : name);
}

unsigned thread_count(const Options& options) {
  if (options.test_threads) return *options.test_threads;
  const unsigned cpus = std::thread::hardware_concurrency();
  return cpus == 0 ? 1 : cpus;
}

// The report of a check that did not run.
CheckReport report_of(const CheckEntry& entry, Status status, std::string note = {}) {
  CheckReport report;
  report.entry = &entry;
  report.status = status;
  report.note = std::move(note);
  return report;
}

// Starts checks in table order, at most `threads` at once, and reports every event from the
// calling thread. Check threads only hand their finished report over, under `mutex_`.
class Scheduler {
 public:
  Scheduler(Reporter& reporter, detail::Writer& out, const ExecuteSettings& execute,
            unsigned threads, const RunnerIo& io)
      : reporter_(reporter),
        out_(out),
        execute_(execute),
        threads_(threads),
        notice_(io.long_running_notice),
        thread_start_(io.thread_start) {}

  ~Scheduler() {
    // Normally all are joined already; this is for an exception out of a reporter.
    for (auto& [id, running] : running_) {
      if (running.thread.joinable()) running.thread.join();
    }
    join_finished();
  }

  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  RunTotals run(const Selection& selection, std::optional<std::uint64_t> shuffle_seed) {
    const Clock::time_point start = Clock::now();
    totals_.filtered_out = selection.filtered_out;
    done_.reserve(selection.checks.size());
    reporter_.run_started(selection.checks.size(), shuffle_seed);
    for (const Selected& check : selection.checks) {
      // After a write error nothing new starts; the running ones are still joined below.
      if (out_.failed()) break;
      const CheckEntry& entry = *check.entry;
      reporter_.check_started(entry);
      if (check.ignore) {
        finish(report_of(entry, Status::ignored));
      } else if (entry.example_flags.no_run) {
        finish(report_of(entry, Status::ok));
      } else {
        start_check(entry);
      }
      // With one thread this waits for the check just started, so reports follow table order.
      while (running_.size() >= threads_) wait_one();
    }
    while (!running_.empty()) wait_one();
    join_finished();
    totals_.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!out_.failed()) reporter_.run_finished(totals_);
    return std::move(totals_);
  }

 private:
  struct Running {
    const CheckEntry* entry = nullptr;
    std::thread thread;
    Clock::time_point notice_at;
    bool noticed = false;
  };

  // Starts `entry` on a thread of its own. When the system has no thread to give (too little
  // memory for another stack, a process limit), the start is retried each time a running check
  // finishes and so frees its thread; only with nothing left running does the check fail.
  void start_check(const CheckEntry& entry) {
    for (;;) {
      const std::optional<std::system_error> refused = launch(entry);
      if (!refused) return;
      // The thread of the check reported last may still hold what a new one needs.
      if (join_finished()) continue;
      if (running_.empty()) {
        finish(report_of(entry, Status::failed,
                         std::string("could not start a thread: ") + refused->what()));
        return;
      }
      wait_one();
      // As in `run`: nothing new starts once the report cannot be written.
      if (out_.failed()) return;
    }
  }

  // Starts the thread of `entry`, or says why it could not.
  std::optional<std::system_error> launch(const CheckEntry& entry) {
    const std::size_t id = next_id_++;
    Running& running = running_[id];
    running.entry = &entry;
    running.notice_at = Clock::now() + notice_;
    // The long-running notice is for concurrent runs only, as in libtest.
    running.noticed = threads_ == 1;
    try {
      if (thread_start_ && !thread_start_(entry, running_.size() - 1)) {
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
      running.thread = std::thread([this, id, &entry, beside] {
        if (beside) placement_.free_current_thread();
        detail::name_current_thread(entry.name);
        CheckReport report = execute(entry, execute_);
        {
          const std::lock_guard<std::mutex> lock(mutex_);
          done_.emplace_back(id, std::move(report));
          handed_over_.fetch_add(1, std::memory_order_release);
        }
        ready_.notify_one();
      });
    } catch (const std::system_error& error) {
      running_.erase(id);
      return error;
    }
    return std::nullopt;
  }

  // Waits for one check to finish (writing notices meanwhile) and reports it; its thread is
  // joined one report later (`retire`).
  void wait_one() {
    poll_briefly();
    std::unique_lock<std::mutex> lock(mutex_);
    while (done_.empty()) {
      const std::optional<Clock::time_point> deadline = next_notice();
      if (!deadline) {
        ready_.wait(lock);
        continue;
      }
      if (ready_.wait_until(lock, *deadline) != std::cv_status::timeout) continue;
      std::vector<const CheckEntry*> due;
      const Clock::time_point now = Clock::now();
      for (auto& [id, running] : running_) {
        if (!running.noticed && running.notice_at <= now) {
          running.noticed = true;
          due.push_back(running.entry);
        }
      }
      lock.unlock();
      for (const CheckEntry* entry : due) reporter_.check_running_long(*entry, notice_);
      lock.lock();
    }
    auto [id, report] = std::move(done_.front());
    done_.erase(done_.begin());
    ++taken_;
    lock.unlock();

    last_was_short_ = report.seconds < kShortCheck.count();
    const auto it = running_.find(id);
    retire(std::move(it->second.thread));
    running_.erase(it);
    finish(std::move(report));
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
    for (const auto& [id, running] : running_) {
      if (!running.noticed && (!next || running.notice_at < *next)) next = running.notice_at;
    }
    return next;
  }

  void finish(CheckReport report) {
    reporter_.check_finished(report);
    switch (report.status) {
      case Status::ok:
        ++totals_.passed;
        totals_.successes.push_back(std::move(report));
        break;
      case Status::failed:
        ++totals_.failed;
        totals_.failures.push_back(std::move(report));
        break;
      case Status::ignored:
        ++totals_.ignored;
        break;
    }
  }

  Reporter& reporter_;
  detail::Writer& out_;
  const ExecuteSettings execute_;
  const unsigned threads_;
  const std::chrono::milliseconds notice_;
  const std::function<bool(const CheckEntry&, std::size_t)> thread_start_;

  RunTotals totals_;
  std::size_t next_id_ = 0;
  std::map<std::size_t, Running> running_;  // touched by the calling thread only
  std::thread finished_;                    // the thread of the check reported last
  detail::Placement placement_;  // this thread's processors, kept while it starts short checks
  bool last_was_short_ = false;  // whether the check reported last ran under kShortCheck

  std::mutex mutex_;
  std::condition_variable ready_;
  std::atomic<std::size_t> handed_over_{0};  // reports put in done_ so far
  std::size_t taken_ = 0;                    // reports taken out of done_ so far
  // Guarded by mutex_. Room for every check is reserved up front, so that a check thread
  // handing its report over never allocates (and so cannot fail) when memory is short.
  std::vector<std::pair<std::size_t, CheckReport>> done_;
};

std::string error_text(int error) {
  return std::error_code(error, std::generic_category()).message();
}

// The status of a run whose report could not be written: 101 with a reason on stderr.
int write_failure(int error, detail::Writer& err) {
  err.write("error: failed to write the report: " + error_text(error) + "\n");
  err.flush();
  return kFailedStatus;
}
int write_failure(detail::Writer& out, detail::Writer& err) {
  return write_failure(out.error(), err);
}

}  // namespace

int run(std::span<const CheckEntry* const> registry, std::span<const std::string_view> argv,
        const RunnerIo& io) {
  detail::Writer out(io.out);
  detail::Writer err(io.err);
  for (std::size_t i = 0; i < registry.size(); ++i) {
    if (registry[i] == nullptr) {
      err.write("error: the check table has no entry at position " + std::to_string(i) + "\n");
      err.flush();
      return kFailedStatus;
    }
  }

  args::Result<Options> parsed = parse_options(argv);
  if (!parsed) {
    // Help goes to standard output with status 0; a bad option is refused on standard error.
    const args::Error& error = parsed.error();
    const std::error_code failed = error.print(io.out, io.err);
    if (!error.is_informational()) return kFailedStatus;
    return failed ? write_failure(failed.value(), err) : 0;
  }
  const Options& options = *parsed;
  Selection selection = select_checks(registry, options);

  if (options.list) {
    // JUnit has no listing of its own: the names, as pretty lists them.
    const Format format = options.report_format();
    detail::write_list(selection, format == Format::junit ? Format::pretty : format, out);
    return out.failed() ? write_failure(out, err) : 0;
  }

  std::optional<std::uint64_t> shuffle_seed;
  if (options.shuffle || options.shuffle_seed) {
    shuffle_seed = options.shuffle_seed ? *options.shuffle_seed : fresh_seed();
    shuffle_checks(selection.checks, *shuffle_seed);
  }

  const unsigned threads = thread_count(options);
  ReportStyle style;
  style.format = options.report_format();
  style.color = args::use_color(io.out, options.color_choice());
  style.show_output = options.show_output;
  style.concurrent = threads > 1;
  style.suite = suite_name(argv);
  const std::unique_ptr<Reporter> reporter = detail::make_reporter(style, out);
  const ExecuteSettings execute{options.nocapture, io.out, io.err};
  RunTotals totals;
  {
    // Both are in place before the first check thread starts and outlive the scheduler, which
    // joins every check thread by the time it is gone.
    std::optional<detail::StandardCapture> standard_streams;
    if (!options.nocapture) standard_streams.emplace();
    // A check that ends the process must not pass for a run that succeeded.
    const detail::ExitGuard guard(io.err);
    Scheduler scheduler(*reporter, out, execute, threads, io);
    totals = scheduler.run(selection, shuffle_seed);
  }
  if (out.failed()) return write_failure(out, err);
  return totals.failed == 0 ? 0 : kFailedStatus;
}

int run_main(std::span<const CheckEntry* const> registry, int argc, char** argv) {
  ::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string_view> args;
  if (argc > 0 && argv != nullptr) {
    for (int i = 0; i < argc && argv[i] != nullptr; ++i) args.emplace_back(argv[i]);
  }
  if (args.empty()) args.emplace_back("checks");
  return run(registry, args, RunnerIo{});
}

}  // namespace vesk::checks
