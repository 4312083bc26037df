#pragma once
// The runner's own command line, under the option names libtest made familiar: one record,
// one row per option.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <vesk/abi.hpp>
#include <vesk/args/command.hpp>
#include <vesk/args/result.hpp>
#include <vesk/args/terminal.hpp>
#include <vesk/checks/report.hpp>

namespace vesk::checks::inline VESK_ABI {

// `--color`: the choice every front end's terminal policy takes.
using args::ColorChoice;
using args::kColorChoices;

/// What a run that selects no check means: success (as libtest has it), success with a warning,
/// or failure (for drivers that run one named check, which must not pass once it is gone).
enum class NoTests : std::uint8_t { pass, warn, fail };

inline constexpr std::string_view kNoTestsChoices[] = {"pass", "warn", "fail"};
constexpr std::span<const std::string_view> choices_of(NoTests) noexcept {
  return kNoTestsChoices;
}

/// libtest's `-Z` flags; only `unstable-options` exists, and nothing here needs it.
enum class Unstable : std::uint8_t { unstable_options };

inline constexpr std::string_view kUnstableChoices[] = {"unstable-options"};
constexpr std::span<const std::string_view> choices_of(Unstable) noexcept {
  return kUnstableChoices;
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
  std::optional<Format> format;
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

  Format report_format() const noexcept {
    return format.value_or(quiet ? Format::terse : Format::pretty);
  }
  ColorChoice color_choice() const noexcept { return color.value_or(ColorChoice::automatic); }
  bool capture() const noexcept { return !nocapture && !no_capture; }
  /// libtest runs the tests unless only `--bench` asks for something else.
  bool run_checks() const noexcept { return test || !bench; }
  RunIgnored run_ignored() const noexcept {
    return ignored ? RunIgnored::only : include_ignored ? RunIgnored::include : RunIgnored::no;
  }
};

/// Reads `argv` (element 0 is the program) into options. Help comes back as an error of its
/// own kind, for standard output; a bad option as an error for standard error.
args::Result<Options> parse_options(std::span<const std::string_view> argv);

/// The declaration behind `parse_options` and the help text.
const args::Command& options_command() noexcept;

}  // namespace vesk::checks::inline VESK_ABI
