/*
 * Turns the runner's command line into Options, or into an OptionsExit when the options themselves
 * end the run. A static table declares what may be typed and the argument parser reads the words
 * against it. parse_options then moves the matches into fields and checks what the table leaves
 * open: the names of formats and colours, and a thread count of zero. Its own refusals are
 * rendered through the parser's error type and end with the same status as the parser's errors.
 */
#include "checks/options.hpp"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>

#include "args/args.hpp"

namespace vesk::checks {

namespace {

using args::Action;
using args::Arg;
using args::ValueKind;

// The id doubles as the long name, so parse_options asks for a flag by the word typed after `--`.
constexpr Arg flag(std::string_view id) {
  return Arg(id).long_name(id).kind(ValueKind::flag).action(Action::set_true);
}

// Each id is also the key parse_options reads, with the C++ type that fits the kind: u32 as
// std::uint32_t, u64 as std::uint64_t, a flag as bool. Renaming a row or changing its kind needs
// the same change there.
constexpr Arg kArgs[] = {
    Arg("filters").value_name("FILTER").one_or_more().help(
        "Run only the checks whose name contains a FILTER"),
    flag("exact").help("FILTERs and --skip filters must equal the whole name"),
    Arg("skip")
        .long_name("skip")
        .value_name("FILTER")
        .action(Action::append)
        .help("Leave out the checks whose name contains FILTER (repeatable)"),
    flag("list").help("List the checks instead of running them"),
    Arg("format")
        .long_name("format")
        .value_name("pretty|terse|json|junit")
        .help("How to report: one line per check, one character per check, JSON lines, or "
              "JUnit XML"),
    flag("quiet").short_name('q').help("Same as --format terse"),
    flag("nocapture").help("Let checks write straight to standard output"),
    flag("show-output").help("Show the output of passed checks too"),
    flag("ignored").conflicts_with("include-ignored").help("Run only the ignored checks"),
    flag("include-ignored").help("Run the ignored checks as well"),
    Arg("color")
        .long_name("color")
        .value_name("auto|always|never")
        .help("Colour the results; auto: on a terminal when NO_COLOR is unset or empty"),
    Arg("test-threads")
        .long_name("test-threads")
        .value_name("N")
        .kind(ValueKind::u32)
        .help("Run at most N checks at once [default: the number of CPUs]"),
    flag("shuffle").help("Start the checks in random order (the report shows the seed)"),
    Arg("shuffle-seed")
        .long_name("shuffle-seed")
        .value_name("SEED")
        .kind(ValueKind::u64)
        .help("Start the checks in the random order SEED gives (implies --shuffle)"),
};

constexpr args::Command kCommand =
    args::Command("checks")
        .about("Runs the checks built into this executable and reports on them.")
        .args(kArgs);

// For values that the parser accepted as text or number but parse_options does not take.
OptionsExit refuse(std::string_view argv0, std::string reason) {
  const args::Error error = args::Error::make(args::ErrorKind::value_validation, std::move(reason))
                                .rendered(kCommand, args::program_name(argv0, kCommand.name()));
  return OptionsExit{error.message(), false, 101};
}

// The values "0" and "--test-threads <N>" give: invalid value '0' for '--test-threads <N>'.
// Callers append what was expected.
std::string invalid_value(std::string_view value, std::string_view option) {
  std::string reason = "invalid value '";
  reason += value;
  reason += "' for '";
  reason += option;
  reason += "'";
  return reason;
}

// The choice named `value`, if it is one of `choices`.
template <class Choice>
std::optional<Choice> choose(std::string_view value,
                             std::initializer_list<std::pair<std::string_view, Choice>> choices) {
  // Names must match exactly, case included: `JSON` finds nothing, and the empty result becomes a
  // refusal in the caller.
  for (const auto& [name, choice] : choices)
    if (name == value) return choice;
  return std::nullopt;
}

}  // namespace

const args::Command& options_command() noexcept {
  return kCommand;
}

// Values are checked in a fixed order, format, colour, then thread count, and the first bad one
// returns, so a single refusal is reported however many there are.
std::variant<Options, OptionsExit> parse_options(std::span<const std::string_view> argv) {
  // front() needs an element, so the command's own name stands in when argv is empty.
  const std::string_view argv0 = argv.empty() ? kCommand.name() : argv.front();
  args::Result<args::Matches> parsed = args::parse(kCommand, argv);
  if (!parsed) {
    const args::Error& error = parsed.error();
    // Informational results such as help arrive through the error path too, but end with status 0
    // on standard output.
    if (error.is_informational()) return OptionsExit{error.message(), true, 0};
    return OptionsExit{error.message(), false, 101};
  }
  args::Matches& m = *parsed;
  Options options;
  options.filters = m.remove_many<std::string>("filters");
  options.skip = m.remove_many<std::string>("skip");
  options.exact = m.remove_one<bool>("exact").value_or(false);
  options.list = m.remove_one<bool>("list").value_or(false);
  options.nocapture = m.remove_one<bool>("nocapture").value_or(false);
  options.show_output = m.remove_one<bool>("show-output").value_or(false);
  if (m.remove_one<bool>("ignored").value_or(false)) options.run_ignored = RunIgnored::only;
  // The table declares this flag in conflict with `ignored`, so the order of these two tests does
  // not decide between them.
  if (m.remove_one<bool>("include-ignored").value_or(false)) {
    options.run_ignored = RunIgnored::include;
  }

  const bool quiet = m.remove_one<bool>("quiet").value_or(false);
  // An explicit format wins over `quiet` wherever the two stand: `-q --format json` gives json.
  if (std::optional<std::string> format = m.remove_one<std::string>("format")) {
    const auto chosen = choose<Format>(*format, {{"pretty", Format::pretty},
                                                 {"terse", Format::terse},
                                                 {"json", Format::json},
                                                 {"junit", Format::junit}});
    if (!chosen)
      return refuse(argv0, invalid_value(*format, "--format <pretty|terse|json|junit>") +
                               ": expected pretty, terse, json or junit");
    options.format = *chosen;
  } else if (quiet) {
    options.format = Format::terse;
  }

  if (std::optional<std::string> color = m.remove_one<std::string>("color")) {
    const auto chosen = choose<ColorChoice>(*color, {{"auto", ColorChoice::automatic},
                                                     {"always", ColorChoice::always},
                                                     {"never", ColorChoice::never}});
    if (!chosen)
      return refuse(argv0, invalid_value(*color, "--color <auto|always|never>") +
                               ": expected auto, always or never");
    options.color = *chosen;
  }

  if (std::optional<std::uint32_t> threads = m.remove_one<std::uint32_t>("test-threads")) {
    // Zero fits the u32 kind and so gets past the parser; refusing it here keeps the promise that
    // test_threads is at least 1 when given. Without the option the field stays empty.
    if (*threads == 0) {
      return refuse(argv0, invalid_value("0", "--test-threads <N>") +
                               ": expected a whole number from 1 to 4294967295");
    }
    options.test_threads = threads;
  }
  options.shuffle = m.remove_one<bool>("shuffle").value_or(false);
  // A seed given alone leaves `shuffle` false here: `--shuffle-seed 7` yields a seed of 7 and no
  // flag. Code that orders the checks has to look at both fields.
  options.shuffle_seed = m.remove_one<std::uint64_t>("shuffle-seed");
  return options;
}

}  // namespace vesk::checks
