#pragma once
// The runner's own command line, under the option names libtest made familiar.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "args/command.hpp"
#include "checks/report.hpp"

namespace vesk::checks {

enum class ColorChoice : std::uint8_t { automatic, always, never };

/// Which checks marked `ignore` run: none, only they (`--ignored`), or all (`--include-ignored`).
enum class RunIgnored : std::uint8_t { no, only, include };

struct Options {
  std::vector<std::string> filters;  ///< a check is selected when any filter matches it
  std::vector<std::string> skip;     ///< a check matching any of these is left out
  bool exact = false;                ///< filters must equal the name instead of occurring in it
  bool list = false;
  bool nocapture = false;
  bool show_output = false;
  RunIgnored run_ignored = RunIgnored::no;
  Format format = Format::pretty;
  ColorChoice color = ColorChoice::automatic;
  std::optional<std::uint32_t> test_threads;  ///< at least 1 when given
  bool shuffle = false;                       ///< start the checks in random order
  std::optional<std::uint64_t> shuffle_seed;  ///< that order's seed; implies `shuffle`
};

/// The end of a run that the options alone decide: help (status 0, for standard output) or a
/// bad option (status 101, `error: ...` for standard error).
struct OptionsExit {
  std::string message;
  bool to_stdout = false;
  int status = 101;
};

/// Reads `argv` (element 0 is the program) into options.
std::variant<Options, OptionsExit> parse_options(std::span<const std::string_view> argv);

/// The declaration behind `parse_options` and the help text.
const args::Command& options_command() noexcept;

}  // namespace vesk::checks
