#pragma once
// The root command `vesk` and the parse entry: an argument vector in, a `Cli` record or a
// parse error out.

#include <optional>
#include <span>
#include <string_view>

#include <vesk/abi.hpp>
#include <vesk/args/command.hpp>
#include <vesk/args/matches.hpp>
#include <vesk/args/result.hpp>
#include <vesk/cli/records.hpp>

namespace vesk::cli::inline VESK_ABI {

struct Cli {
  /// The matched top-level command; absent when no known command was matched.
  std::optional<Commands> command;

  /// A fresh root declaration: name, group, the 29 commands, about text, version, and help
  /// when nothing follows. Building it allocates nothing.
  static args::Command build_command();

  /// Parses `argv`, whose element 0 is the program name. Never prints, never exits: help,
  /// version and refusals come back as errors. The record owns all its strings.
  static args::Result<Cli> parse_args(std::span<const std::string_view> argv);

  /// The record for the root's matches; conversion errors carry bare messages.
  static args::Result<Cli> from_matches(args::Matches& matches);
};

}  // namespace vesk::cli::inline VESK_ABI
