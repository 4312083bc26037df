#include <vesk/checks/runner.hpp>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include <signal.h>
#include <unistd.h>

#include <vesk/args/error.hpp>
#include <vesk/args/terminal.hpp>
#include <vesk/checks/detail/catalogue.hpp>
#include <vesk/checks/detail/driver.hpp>
#include <vesk/checks/detail/events.hpp>
#include <vesk/checks/detail/formats.hpp>
#include <vesk/checks/detail/hooks.hpp>
#include <vesk/checks/detail/in_process.hpp>
#include <vesk/checks/detail/options.hpp>
#include <vesk/checks/detail/reporters.hpp>
#include <vesk/checks/detail/scheduler.hpp>
#include <vesk/checks/detail/selection.hpp>
#include <vesk/checks/detail/shuffle.hpp>
#include <vesk/checks/detail/supervisor.hpp>
#include <vesk/checks/format.hpp>
#include <vesk/checks/registration.hpp>
#include <vesk/checks/report.hpp>
#include <vesk/checks/writer.hpp>
#include <vesk/text/shown.hpp>

namespace vesk::checks::inline VESK_ABI {

namespace {

using detail::NoTests;
using detail::Options;
using detail::Selected;
using detail::Selection;
using detail::Shard;

using Clock = std::chrono::steady_clock;

// The file-name part of the program's path, which names the suite in reports that carry a name.
std::string suite_name(std::span<const std::string_view> argv) {
  const std::string_view path = argv.empty() ? std::string_view() : argv.front();
  const std::string_view name = path.substr(path.find_last_of('/') + 1);
  return std::string(name.empty() ? "checks" : name);
}

unsigned thread_count(const Options& options) {
  // A listener that watches the whole process sees another check's work in this one's.
  for (const auto& listener : detail::Catalogue::instance().listeners) {
    if (listener->watches_process()) return 1;
  }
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
int write_failure(int error, Writer& err) {
  err.write("error: failed to write the report: " + error_text(error) + "\n");
  err.flush();
  return kFailedStatus;
}
int write_failure(Writer& out, Writer& err) {
  return write_failure(out.error(), err);
}

// What a run does, from its options and what the driver's environment asks.
struct Plan {
  Options options;
  std::optional<Shard> shard;
  std::vector<std::pair<const ReportFormat*, std::string>> report_files;
};

// The options win over the environment, which drivers set for every program they run.
std::variant<Plan, std::string> plan_run(Options options, const detail::DriverEnvironment& env,
                                         const detail::FormatTable& formats) {
  Plan plan;
  if (options.shard_count || options.shard_index) {
    if (!options.shard_count || !options.shard_index) {
      return std::string("--shard-count and --shard-index go together");
    }
    if (*options.shard_index >= *options.shard_count) {
      return "--shard-index " + std::to_string(*options.shard_index) +
             " is not below --shard-count " + std::to_string(*options.shard_count);
    }
    plan.shard = Shard{*options.shard_index, *options.shard_count};
  } else {
    plan.shard = env.shard;
  }
  for (const std::string& value : options.report) {
    const std::size_t colon = value.find(':');
    const ReportFormat* format = colon == std::string::npos
                                     ? nullptr
                                     : formats.find(std::string_view(value).substr(0, colon));
    if (format == nullptr || format->file == nullptr || colon + 1 == value.size()) {
      return "invalid value " + text::shown_word(value) +
             " for '--report <FORMAT:PATH>': expected " +
             detail::listed(formats.file_names(), ":PATH");
    }
    plan.report_files.emplace_back(format, value.substr(colon + 1));
  }
  if (env.junit_file) plan.report_files.emplace_back(formats.find("junit"), *env.junit_file);
  plan.options = std::move(options);
  return plan;
}

// A run that cannot start: the reason on standard error, and the failure status.
int refuse(Writer& err, std::string_view why) {
  err.write("error: ");
  err.write(why);
  err.write("\n");
  err.flush();
  return kFailedStatus;
}

// Who hears of a run: the format on standard output (or its listing), the report files and
// libtest's log, then the program's own reporters, in this order.
struct Reporters {
  std::unique_ptr<Reporter> shown;
  std::vector<std::unique_ptr<FileReporter>> files;
  detail::ReporterList all;
  // A format of the program's that made no reporter.
  std::optional<std::string> missing;

  // Why a file could not be written, each on standard error; false when one could not.
  bool files_written(Writer& err) const {
    bool written = true;
    for (const auto& file : files) {
      if (const std::optional<std::string> why = file->error()) {
        err.write("error: failed to write the report to " + *why + "\n");
        written = false;
      }
    }
    err.flush();
    return written;
  }
};

Reporters make_reporters(const Plan& plan, const ReportFormat& format, const ReportStyle& style,
                         const detail::FormatTable& formats, Writer& out, const RunnerIo& io) {
  Reporters reporters;
  StreamReporterMaker shown = format.stream;
  if (plan.options.list)
    shown = format.list != nullptr ? format.list : formats.find("pretty")->list;
  reporters.shown = shown(style, out);
  if (reporters.shown == nullptr) {
    reporters.missing = "the report format " + text::shown_word(format.name) + " made no reporter";
    return reporters;
  }
  reporters.all.add(*reporters.shown);
  for (const auto& [file_format, path] : plan.report_files) {
    reporters.files.push_back(file_format->file(style, path));
    if (reporters.files.back() == nullptr) {
      reporters.missing =
          "the report format " + text::shown_word(file_format->name) + " made no file reporter";
      return reporters;
    }
  }
  if (plan.options.logfile)
    reporters.files.push_back(detail::make_log_reporter(*plan.options.logfile));
  for (const auto& file : reporters.files) reporters.all.add(*file);
  for (Reporter* reporter : io.reporters) {
    if (reporter != nullptr) reporters.all.add(*reporter);
  }
  return reporters;
}

// `--list`: the listing events, in run order.
void list_checks(const Selection& selection, Reporter& reporter) {
  std::size_t ignored = 0;
  reporter.list_started(selection.checks.size());
  for (const Selected& check : selection.checks) {
    reporter.check_listed(*check.entry, check.ignore);
    if (check.ignore) ++ignored;
  }
  reporter.list_finished(selection.checks.size(), ignored);
}

}  // namespace

int run(std::span<const CheckEntry* const> registry, std::span<const std::string_view> argv,
        const RunnerIo& io) {
  return detail::run(registry, argv, io, detail::RunnerHooks{});
}

int detail::run(std::span<const CheckEntry* const> registry, std::span<const std::string_view> argv,
                const RunnerIo& io, const RunnerHooks& hooks) {
  Writer out(io.out);
  Writer err(io.err);
  for (std::size_t i = 0; i < registry.size(); ++i) {
    if (registry[i] == nullptr) {
      err.write("error: the check table has no entry at position " + std::to_string(i) + "\n");
      err.flush();
      return kFailedStatus;
    }
  }
  const std::shared_ptr<const FormatTable> table = FormatTable::current();
  const FormatTable& formats = *table;
  if (const std::optional<std::string>& why = formats.problem()) return refuse(err, *why);

  // Declarations the compiler could not check: refused before anything runs.
  for (const std::string& problem : detail::Catalogue::instance().problems) {
    err.write("error: " + problem + "\n");
  }
  if (!detail::Catalogue::instance().problems.empty()) {
    err.flush();
    return kFailedStatus;
  }
  if (const std::string problem = detail::registry_problem(registry); !problem.empty()) {
    return refuse(err, problem);
  }

  args::Result<Options> parsed = parse_options(argv, table);
  if (!parsed) {
    // Help goes to standard output with status 0; a bad option is refused on standard error.
    const args::Error& error = parsed.error();
    const std::error_code failed = error.print(io.out, io.err);
    if (!error.is_informational()) return kFailedStatus;
    return failed ? write_failure(failed.value(), err) : 0;
  }
  const std::variant<detail::DriverEnvironment, std::string> read_env =
      detail::read_driver_environment();
  if (const auto* why = std::get_if<std::string>(&read_env)) return refuse(err, *why);
  const detail::DriverEnvironment& env = std::get<detail::DriverEnvironment>(read_env);
  std::variant<Plan, std::string> planned = plan_run(std::move(*parsed), env, formats);
  if (const auto* why = std::get_if<std::string>(&planned)) return refuse(err, *why);
  const Plan& plan = std::get<Plan>(planned);
  const Options& options = plan.options;

  // A driver that shards learns from these files that the suite can.
  for (const std::string& path : env.status_files) {
    if (!detail::touch(path))
      return refuse(err, "cannot create " + text::shown_word(path) + ": " + error_text(errno));
  }
  Selection selection = select_checks(registry, options);
  // Bazel's --test_filter narrows what the command line selects.
  if (env.test_filter) keep_containing(selection, *env.test_filter);
  if (plan.shard) keep_shard(selection, *plan.shard);

  const unsigned threads = thread_count(options);
  ReportStyle style;
  style.color = args::use_color(io.out, options.color_choice());
  style.show_output = options.show_output;
  style.concurrent = threads > 1 || options.retries.value_or(0) != 0;
  style.suite = suite_name(argv);
  style.report_time = options.report_time;
  if (options.ensure_time) style.time_limits = env.time_limits;
  const ReportFormat& format = *formats.find(options.report_format());
  Reporters reporters = make_reporters(plan, format, style, formats, out, io);
  if (reporters.missing) return refuse(err, *reporters.missing);

  if (options.list) {
    list_checks(selection, reporters.all);
    return out.failed() ? write_failure(out, err) : 0;
  }

  // Left behind, it tells the driver the run ended before its end.
  if (env.premature_exit_file && !detail::touch(*env.premature_exit_file)) {
    return refuse(err, "cannot create " + text::shown_word(*env.premature_exit_file) + ": " +
                           error_text(errno));
  }

  std::optional<std::uint64_t> shuffle_seed;
  if (options.shuffle || options.shuffle_seed) {
    shuffle_seed = options.shuffle_seed ? *options.shuffle_seed : fresh_seed();
    shuffle_checks(selection.checks, *shuffle_seed);
  }
  // libtest with --bench alone runs benchmarks, of which there are none here, and no test.
  if (!options.run_checks()) {
    for (Selected& check : selection.checks) check.ignore = true;
  }

  detail::SchedulerSettings scheduler;
  scheduler.execute = {!options.capture(), io.out, io.err};
  scheduler.threads = threads;
  scheduler.long_running_notice = hooks.long_running_notice;
  scheduler.thread_start = hooks.thread_start;
  // A failure with a try left is not the last word, which only the tally can tell.
  scheduler.stop_after_failure = options.fail_fast && options.retries.value_or(0) == 0;
  detail::SupervisorSettings supervised;
  supervised.scheduler = scheduler;
  if (options.timeout) supervised.timeout = std::chrono::seconds(*options.timeout);
  supervised.report_owns_stdout = format.owns_stdout;

  detail::TallyRules rules;
  rules.retries = options.retries.value_or(0);
  rules.fail_fast = options.fail_fast;
  rules.time_limits = style.time_limits;

  const Clock::time_point start = Clock::now();
  detail::Tally tally(reporters.all, selection.checks, selection.filtered_out, rules);
  reporters.all.run_started(selection.checks.size(), shuffle_seed);
  reporters.all.iteration_started(0);
  const auto run_checks = [&](std::span<const std::size_t> positions) {
    if (options.force_run_in_process) {
      detail::run_in_process(selection.checks, positions, scheduler, tally, out, io.err);
    } else {
      detail::supervise(selection.checks, positions, supervised, tally, out, err);
    }
  };
  std::vector<std::size_t> positions(selection.checks.size());
  std::iota(positions.begin(), positions.end(), std::size_t{0});
  run_checks(positions);
  // Failed checks with a try left run again, each time in a fresh test process.
  for (std::vector<std::size_t> again = tally.take_retries(); !again.empty() && !out.failed();
       again = tally.take_retries()) {
    run_checks(again);
  }
  if (tally.stop_requested())
    tally.skip_unstarted("not run: an earlier check failed (--fail-fast)");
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
  reporters.all.iteration_finished(0, totals);
  reporters.all.run_finished(totals);
  if (out.failed()) return write_failure(out, err);
  const bool files_written = reporters.files_written(err);
  if (env.premature_exit_file) ::unlink(env.premature_exit_file->c_str());
  return totals.succeeded() && files_written ? 0 : kFailedStatus;
}

int run_main(int argc, char** argv) {
  return run_main(registered_checks(), argc, argv);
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

}  // namespace vesk::checks::inline VESK_ABI
