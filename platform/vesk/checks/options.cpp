/*
 * Declares the runner's command line once, tying each option to a field of `Options`, and turns an
 * argument vector into that struct. The declaration exists in two forms: one built while
 * compiling, and one built at run time that also carries the names in a format table. Parsing
 * tries the first, and goes to the second when the first fails or the format given has no stream
 * form in the table. The last run-time command made is cached behind a mutex; the one handed to
 * programs that describe themselves is separate and made at first use.
 */
#include <vesk/checks/detail/options.hpp>

#include <mutex>
#include <utility>

#include <vesk/args/convert.hpp>
#include <vesk/args/parse.hpp>
#include <vesk/args/record.hpp>
#include <vesk/args/validate.hpp>
#include <vesk/checks/runner.hpp>

namespace vesk::checks::inline VESK_ABI {

namespace detail {

namespace {

// Ids are matched as plain strings elsewhere: `conflicts_with` names another option's id, and
// `OptionsCommand` looks for "format" and "report", so renaming one of those there and not here
// would quietly lose its choices or help. "Same as" and "implies" are only help text in this
// declaration: `-q` fills `quiet` and leaves `format` unset, and whoever reads `Options` has to
// combine the two.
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
            // Its values are the format table's, given when the table is known.
            args::option(&Options::format, "format")
                .help("How to report on standard output: one line per check (pretty), one "
                      "character per check (terse), or a format that tools read"),
            args::option(&Options::quiet, "quiet").short_name('q').help("Same as --format terse"),
            // Its help names the table's file formats.
            args::option(&Options::report, "report").value_name("FORMAT:PATH"),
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

// Checks the declaration while compiling, so a bad one stops the build instead of failing on a
// user's command line.
static_assert(args::validate<kOptions>());

constexpr args::Command kCommand = args::declare<kOptions>();

}  // namespace

// `formats` has been moved from once `formats_` is set, so the help text reads the member; members
// are initialized in the order the class declares them, so `formats_` must come before
// `report_help_` there. The arguments are copied because `kCommand` is constant and two of them
// change per table.
OptionsCommand::OptionsCommand(std::shared_ptr<const FormatTable> formats)
    : formats_(std::move(formats)),
      report_help_("Also write the " + listed(formats_->file_names()) +
                   " report to PATH, whole after each check (repeatable)"),
      args_(kCommand.args().begin(), kCommand.args().end()),
      command_(kCommand) {
  // `choices` and `help` give back a changed argument, which has to be assigned over the old one
  // to take effect.
  for (args::Arg& arg : args_) {
    if (arg.id() == "format") arg = arg.choices(formats_->stream_names());
    if (arg.id() == "report") arg = arg.help(report_help_);
  }
  // Comes after the loop so that the command gets the edited arguments; until here it is a plain
  // copy of `kCommand`.
  command_ = command_.args(args_);
}

// Keeps one command, for the table asked for last. The reference returned is good until a call
// with another table replaces that command, so use it at once and don't store it.
const OptionsCommand& options_command_for(const std::shared_ptr<const FormatTable>& formats) {
  static std::mutex mutex;
  static std::shared_ptr<const OptionsCommand> made;
  const std::lock_guard lock(mutex);
  // Tables are compared by address, not by content: a second table with the same names still gets
  // a command of its own.
  if (made == nullptr || &made->formats() != formats.get()) {
    made = std::make_shared<const OptionsCommand>(formats);
  }
  return *made;
}

// Works in two steps, `command` splitting the arguments into matches and `kOptions` turning those
// into fields. The two fit together because `command` differs from the compiled declaration only
// in the choices and help of two options.
args::Result<Options> parse_options(std::span<const std::string_view> argv,
                                    const OptionsCommand& command) {
  const args::Command& root = command.command();
  args::Result<args::Matches> matches = args::parse(root, argv);
  if (!matches) return std::move(matches).error();
  args::Result<Options> options = args::convert<kOptions>(*matches);
  if (!options) {
    // An empty `argv` has no first element to read, so the command's own name stands in for the
    // program's.
    const std::string_view program =
        argv.empty() ? root.name() : args::program_name(argv[0], root.name());
    return std::move(options).error().at(root, std::string(program));
  }
  return options;
}

args::Result<Options> parse_options(std::span<const std::string_view> argv,
                                    const std::shared_ptr<const FormatTable>& formats) {
  // The declaration made while compiling reads every command line the one naming the formats
  // reads, and the same way (a format's name is taken as typed), and costs nothing to make;
  // the other is made for help, an error and a format it does not know.
  args::Result<Options> options = args::parse_record<kOptions>(argv);
  if (options && !options->format) return options;
  // Null both when the first parse failed and when the table lacks the name. A format found
  // without a `stream` is for files only, so it too goes on to the full command, whose choices are
  // the stream names. A known stream format returns on the next line without that command being
  // made.
  const ReportFormat* format = options ? formats->find(*options->format) : nullptr;
  if (format != nullptr && format->stream != nullptr) return options;
  return parse_options(argv, options_command_for(formats));
}

args::Result<Options> parse_options(std::span<const std::string_view> argv) {
  return parse_options(argv, FormatTable::current());
}

}  // namespace detail

// Holds its own command instead of sharing the cache of `options_command_for`, so the reference
// stays good when another table is parsed with. The table is the one current at the first call;
// later calls don't look again. Being `noexcept`, it ends the program if making the command
// throws.
const args::Command& options_command() noexcept {
  // Made once: a program asks for it to describe itself, after its formats are registered.
  static const detail::OptionsCommand kCommand(detail::FormatTable::current());
  return kCommand.command();
}

}  // namespace vesk::checks::inline VESK_ABI
