#pragma once
// The runner's own command line, under the option names libtest made familiar: one record,
// one row per option. Private to the runner, so that a new option changes no public layout.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <vesk/abi.hpp>
#include <vesk/args/command.hpp>
#include <vesk/args/result.hpp>
#include <vesk/args/terminal.hpp>
#include <vesk/checks/detail/formats.hpp>
#include <vesk/checks/detail/names.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

// `--color`: the choice every front end's terminal policy takes.
using args::ColorChoice;
using args::kColorChoices;

/// What a run that selects no check means: success (as libtest has it), success with a warning,
/// or failure (for drivers that run one named check, which must not pass once it is gone).
enum class NoTests : std::uint8_t { pass, warn, fail };

inline constexpr NameTable<NoTests, 3> kNoTestsNames({{NoTests::pass, "pass"},
                                                      {NoTests::warn, "warn"},
                                                      {NoTests::fail, "fail"}});
constexpr std::span<const std::string_view> choices_of(NoTests) noexcept {
  return kNoTestsNames.names();
}

/// libtest's `-Z` flags; only `unstable-options` exists, and nothing here needs it.
enum class Unstable : std::uint8_t { unstable_options };

inline constexpr NameTable<Unstable, 1> kUnstableNames({{Unstable::unstable_options,
                                                         "unstable-options"}});
constexpr std::span<const std::string_view> choices_of(Unstable) noexcept {
  return kUnstableNames.names();
}

/// Which checks marked `ignore` run: none, only they (`--ignored`), or all (`--include-ignored`).
enum class RunIgnored : std::uint8_t { no, only, include };

/// The options, one member per option, in the order help lists them.
struct Options {
  std::vector<std::string> filters;   ///< a check is selected when any filter matches it
  bool exact = false;                 ///< filters must equal the name instead of occurring in it
  std::vector<std::string> skip;      ///< a check matching any of these is left out
  bool exclude_should_panic = false;  ///< leave out the checks that expect to fail
  bool list = false;
  std::optional<std::string> format;   ///< a format's name, one of the table's
  bool quiet = false;                  ///< the terse format, unless `format` says otherwise
  std::vector<std::string> report;     ///< `FORMAT:PATH`: json or junit written to a file too
  std::optional<std::string> logfile;  ///< libtest's log: a line per result
  bool report_time = false;            ///< show how long each check took
  bool ensure_time = false;            ///< fail checks that pass over their time limit
  bool nocapture = false;
  bool no_capture = false;  ///< the newer spelling of `nocapture`
  bool show_output = false;
  bool ignored = false;
  bool include_ignored = false;
  std::optional<ColorChoice> color;
  std::optional<std::uint32_t> test_threads;  ///< at least 1 when given
  bool shuffle = false;                       ///< start the checks in random order
  std::optional<std::uint64_t> shuffle_seed;  ///< that order's seed; implies `shuffle`
  std::optional<std::uint32_t> shard_count;   ///< split the selection into this many shards
  std::optional<std::uint32_t> shard_index;   ///< and run this one of them (from 0)
  bool fail_fast = false;                     ///< start nothing after the first failure
  std::optional<std::uint32_t> retries;       ///< run a failed check again, up to N times
  /// Seconds a check may run before its test process is ended and the check fails; at least 1.
  std::optional<std::uint32_t> timeout;
  bool force_run_in_process = false;  ///< run the checks in this process, unsupervised
  std::optional<NoTests> no_tests;    ///< what an empty selection means; `pass` when absent
  bool test = false;                  ///< run the checks (what happens anyway)
  bool bench = false;                 ///< run the benchmarks: there are none; checks are ignored
  std::vector<Unstable> unstable;     ///< libtest's `-Z`; accepted, changes nothing

  /// The name of the format on standard output.
  std::string_view report_format() const noexcept {
    return format ? std::string_view(*format) : quiet ? "terse" : "pretty";
  }
  ColorChoice color_choice() const noexcept { return color.value_or(ColorChoice::automatic); }
  bool capture() const noexcept { return !nocapture && !no_capture; }
  /// libtest runs the tests unless only `--bench` asks for something else.
  bool run_checks() const noexcept { return test || !bench; }
  RunIgnored run_ignored() const noexcept {
    return ignored ? RunIgnored::only : include_ignored ? RunIgnored::include : RunIgnored::no;
  }
};

/// The declaration of the options, with the names of `formats` as the values `--format` takes
/// and `--report`'s help naming those with a file form.
class OptionsCommand {
 public:
  explicit OptionsCommand(std::shared_ptr<const FormatTable> formats);
  OptionsCommand(const OptionsCommand&) = delete;
  OptionsCommand& operator=(const OptionsCommand&) = delete;

  const args::Command& command() const noexcept { return command_; }
  const FormatTable& formats() const noexcept { return *formats_; }

 private:
  std::shared_ptr<const FormatTable> formats_;
  std::string report_help_;
  std::vector<args::Arg> args_;
  args::Command command_;
};

/// The declaration for `formats`, made once for each table: help and errors refer into it, so
/// it lives until the formats change.
const OptionsCommand& options_command_for(const std::shared_ptr<const FormatTable>& formats);

/// Reads `argv` (element 0 is the program) into options, against `command`, which must outlive
/// an error that comes back (help, a bad option: they are laid out against it). Help comes back
/// as an error of its own kind, for standard output; a bad option as an error for standard
/// error.
args::Result<Options> parse_options(std::span<const std::string_view> argv,
                                    const OptionsCommand& command);
/// The same against the declaration for `formats`, which is made only when it is needed: for
/// help, an error, or a format that only it can refuse (`options_command_for`).
args::Result<Options> parse_options(std::span<const std::string_view> argv,
                                    const std::shared_ptr<const FormatTable>& formats);
/// The same for the formats as they stand (`FormatTable::current()`).
args::Result<Options> parse_options(std::span<const std::string_view> argv);

}  // namespace vesk::checks::inline VESK_ABI::detail
