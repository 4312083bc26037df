#include <vesk/checks/options.hpp>

#include <vesk/args/record.hpp>
#include <vesk/args/validate.hpp>

namespace vesk::checks::inline VESK_ABI {

namespace {

constexpr auto kOptions =
    args::record<Options>("checks")
        .about("Runs the checks built into this executable and reports on them.")
        .fields(
            args::positional(&Options::filters, "filters")
                .value_name("FILTER")
                .help("Run only the checks whose name contains a FILTER"),
            args::option(&Options::exact, "exact")
                .help("FILTERs and --skip filters must equal the whole name"),
            args::option(&Options::skip, "skip")
                .value_name("FILTER")
                .help("Leave out the checks whose name contains FILTER (repeatable)"),
            args::option(&Options::exclude_should_panic, "exclude_should_panic")
                .help("Leave out the checks that are expected to fail"),
            args::option(&Options::list, "list").help("List the checks instead of running them"),
            args::option(&Options::format, "format")
                .help("How to report: one line per check, one character per check, JSON lines, or "
                      "JUnit XML"),
            args::option(&Options::quiet, "quiet").short_name('q').help("Same as --format terse"),
            args::option(&Options::report, "report")
                .value_name("FORMAT:PATH")
                .help("Also write the json or junit report to PATH, whole after each check "
                      "(repeatable)"),
            args::option(&Options::logfile, "logfile")
                .value_name("PATH")
                .help("Write a line per result to PATH"),
            args::option(&Options::report_time, "report_time")
                .help("Show how long each check took"),
            args::option(&Options::ensure_time, "ensure_time")
                .help("Fail the checks that take longer than their time limit (implies "
                      "--report-time)"),
            args::option(&Options::nocapture, "nocapture")
                .help("Let checks write straight to standard output"),
            args::option(&Options::no_capture, "no_capture").help("Same as --nocapture"),
            args::option(&Options::show_output, "show_output")
                .help("Show the output of passed checks too"),
            args::option(&Options::ignored, "ignored")
                .conflicts_with("include_ignored")
                .help("Run only the ignored checks"),
            args::option(&Options::include_ignored, "include_ignored")
                .help("Run the ignored checks as well"),
            args::option(&Options::color, "color")
                .help("Colour the results; auto: on a terminal when NO_COLOR is unset or empty"),
            args::option(&Options::test_threads, "test_threads")
                .value_name("N")
                .at_least(1)
                .help("Run at most N checks at once [default: the number of CPUs]"),
            args::option(&Options::shuffle, "shuffle")
                .help("Start the checks in random order (the report shows the seed)"),
            args::option(&Options::shuffle_seed, "shuffle_seed")
                .value_name("SEED")
                .help("Start the checks in the random order SEED gives (implies --shuffle)"),
            args::option(&Options::shard_count, "shard_count")
                .value_name("N")
                .at_least(1)
                .help("Split the selected checks into N shards and run one (with --shard-index)"),
            args::option(&Options::shard_index, "shard_index")
                .value_name("I")
                .help("Run shard I of --shard-count, from 0"),
            args::option(&Options::fail_fast, "fail_fast")
                .help("Start no check after the first failure; report the rest as skipped"),
            args::option(&Options::retries, "retries")
                .value_name("N")
                .help("Run a failed check again, up to N times; one that passes then is flaky"),
            args::option(&Options::timeout, "timeout")
                .value_name("SECONDS")
                .at_least(1)
                .help("End a check that runs longer than SECONDS and report it as failed"),
            args::option(&Options::force_run_in_process, "force_run_in_process")
                .conflicts_with("timeout")
                .help("Run the checks in this process, unsupervised: a check that crashes or "
                      "hangs then ends or stalls the whole run"),
            args::option(&Options::no_tests, "no_tests")
                .value_name("ACTION")
                .help("What a run that selects no check does: pass (the default), warn or fail"),
            args::option(&Options::test, "test").help("Run the checks (the default)"),
            args::option(&Options::bench, "bench")
                .help("Run the benchmarks instead: there are none, every check is ignored"),
            args::option(&Options::unstable, "unstable")
                .short_name('Z')
                .value_name("FLAG")
                .help("Accepted for libtest's unstable-options; nothing here needs it"));

static_assert(args::validate<kOptions>());

constexpr args::Command kCommand = args::declare<kOptions>();

}  // namespace

args::Result<Options> parse_options(std::span<const std::string_view> argv) {
  return args::parse_record<kOptions>(argv);
}

const args::Command& options_command() noexcept {
  return kCommand;
}

}  // namespace vesk::checks::inline VESK_ABI
