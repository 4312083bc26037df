#include <vesk/checks/runner.hpp>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <signal.h>
#include <unistd.h>

#include <vesk/checks/detail/events.hpp>
#include <vesk/checks/detail/in_process.hpp>
#include <vesk/checks/detail/list.hpp>
#include <vesk/checks/detail/reporters.hpp>
#include <vesk/checks/detail/scheduler.hpp>
#include <vesk/checks/detail/supervisor.hpp>
#include <vesk/checks/detail/writer.hpp>
#include <vesk/checks/execute.hpp>
#include <vesk/checks/options.hpp>
#include <vesk/checks/report.hpp>
#include <vesk/checks/selection.hpp>
#include <vesk/checks/shuffle.hpp>

namespace vesk::checks {

namespace {

using Clock = std::chrono::steady_clock;

bool use_color(ColorChoice choice, std::FILE* out) {
  switch (choice) {
    case ColorChoice::always:
      return true;
    case ColorChoice::never:
      return false;
    case ColorChoice::automatic:
      break;
  }
  const char* no_color = std::getenv("NO_COLOR");
  const bool refused = no_color != nullptr && *no_color != '\0';
  return !refused && out != nullptr && ::isatty(::fileno(out)) == 1;
}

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

// SIGPIPE makes a write to a closed pipe fail with EPIPE, which the runner reports, instead of
// ending the process. A handler does that as ignoring would, but unlike ignoring it is not
// inherited by the programs checks start, which expect SIGPIPE to end them.
void pipe_errors_not_deaths(int) {}

std::string error_text(int error) {
  return std::error_code(error, std::generic_category()).message();
}

// The status of a run whose report could not be written: 101 with a reason on stderr.
int write_failure(detail::Writer& out, detail::Writer& err) {
  err.write("error: failed to write the report: " + error_text(out.error()) + "\n");
  err.flush();
  return kFailedStatus;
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
    detail::Writer& sink = error.is_informational() ? out : err;
    const std::string message = error.message();
    sink.write(message);
    if (!message.empty() && message.back() != '\n') sink.write("\n");
    sink.flush();
    if (!error.is_informational()) return kFailedStatus;
    return out.failed() ? write_failure(out, err) : 0;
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
  style.color = use_color(options.color_choice(), io.out);
  style.show_output = options.show_output;
  style.concurrent = threads > 1;
  style.suite = suite_name(argv);
  const std::unique_ptr<Reporter> reporter = detail::make_reporter(style, out);

  detail::SchedulerSettings scheduler;
  scheduler.execute = {options.nocapture, io.out, io.err};
  scheduler.threads = threads;
  scheduler.long_running_notice = io.long_running_notice;
  scheduler.thread_start = io.thread_start;

  const Clock::time_point start = Clock::now();
  detail::Tally tally(*reporter, selection.checks, selection.filtered_out);
  reporter->run_started(selection.checks.size(), shuffle_seed);
  if (options.force_run_in_process) {
    detail::run_in_process(selection.checks, {}, scheduler, tally, out, io.err);
  } else {
    detail::SupervisorSettings supervised;
    supervised.scheduler = scheduler;
    if (options.timeout) supervised.timeout = std::chrono::seconds(*options.timeout);
    supervised.report_owns_stdout = style.format == Format::json || style.format == Format::junit;
    detail::supervise(selection.checks, supervised, tally, out, err);
  }
  if (out.failed()) return write_failure(out, err);
  if (selection.checks.empty() && options.no_tests.value_or(NoTests::pass) != NoTests::pass) {
    // A driver that runs one named check must not pass once the check is gone.
    const bool fail = *options.no_tests == NoTests::fail;
    err.write(fail ? "error: no tests to run\n" : "warning: no tests to run\n");
    err.flush();
    if (fail) tally.error("no tests to run");
  }
  const RunTotals& totals =
      tally.close(std::chrono::duration<double>(Clock::now() - start).count());
  if (out.failed()) return write_failure(out, err);
  return totals.succeeded() ? 0 : kFailedStatus;
}

int run_main(std::span<const CheckEntry* const> registry, int argc, char** argv) {
  struct sigaction action {};
  action.sa_handler = pipe_errors_not_deaths;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGPIPE, &action, nullptr);
  std::vector<std::string_view> args;
  if (argc > 0 && argv != nullptr) {
    for (int i = 0; i < argc && argv[i] != nullptr; ++i) args.emplace_back(argv[i]);
  }
  if (args.empty()) args.emplace_back("checks");
  return run(registry, args, RunnerIo{});
}

}  // namespace vesk::checks
