#pragma once
// The runner's own command line, under the option names libtest made familiar: one record,
// one row per option.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <vesk/args/command.hpp>
#include <vesk/args/result.hpp>
#include <vesk/args/terminal.hpp>
#include <vesk/checks/report.hpp>

namespace vesk::checks {

// `--color`: the choice every front end's terminal policy takes.
using args::ColorChoice;
using args::kColorChoices;

/// Which checks marked `ignore` run: none, only they (`--ignored`), or all (`--include-ignored`).
enum class RunIgnored : std::uint8_t { no, only, include };

/// The options, one member per option, in the order help lists them.
struct Options {
  std::vector<std::string> filters;  ///< a check is selected when any filter matches it
  bool exact = false;                ///< filters must equal the name instead of occurring in it
  std::vector<std::string> skip;     ///< a check matching any of these is left out
  bool list = false;
  std::optional<Format> format;
  bool quiet = false;  ///< the terse format, unless `format` says otherwise
  bool nocapture = false;
  bool show_output = false;
  bool ignored = false;
  bool include_ignored = false;
  std::optional<ColorChoice> color;
  std::optional<std::uint32_t> test_threads;  ///< at least 1 when given
  bool shuffle = false;                       ///< start the checks in random order
  std::optional<std::uint64_t> shuffle_seed;  ///< that order's seed; implies `shuffle`

  Format report_format() const noexcept {
    return format.value_or(quiet ? Format::terse : Format::pretty);
  }
  ColorChoice color_choice() const noexcept { return color.value_or(ColorChoice::automatic); }
  RunIgnored run_ignored() const noexcept {
    return ignored ? RunIgnored::only : include_ignored ? RunIgnored::include : RunIgnored::no;
  }
};

/// Reads `argv` (element 0 is the program) into options. Help comes back as an error of its
/// own kind, for standard output; a bad option as an error for standard error.
args::Result<Options> parse_options(std::span<const std::string_view> argv);

/// The declaration behind `parse_options` and the help text.
const args::Command& options_command() noexcept;

}  // namespace vesk::checks
