#pragma once
// The vesk grammar declared with CLI11 (Debian's libcli11-dev), as a peer to measure the
// project's parser against: the same commands, arguments, texts and defaults, written in
// CLI11's usual builder style and built afresh for every vector, values bound to plain
// variables (the project's own record structs, so the two results compare field by field).
//
// Where the peer differs from the project's grammar (CLI11 2.1.2):
// - Errors are exceptions named by CLI11, not our kinds: an unknown command (`vesk foobar`) and
//   a bare `vesk` are RequiredError "A subcommand is required" (ours: invalid_subcommand and
//   help_on_missing_arguments), a bare `vesk live` too; extra words are ExtrasError (ours:
//   unknown_argument); a bad number is ConversionError (value_validation); `--all --offline` is
//   ExcludesError (argument_conflict); a repeated option is ArgumentMismatch
//   (repeated_argument). A refusal costs a throw and a catch.
// - No argument-required-else-help: CLI11 cannot answer a bare command with its help, so the
//   root and `live` require a subcommand instead. No `help` subcommand; `-h`/`--help` and
//   `-V`/`--version` (root only) exist as in ours.
// - Trailing lists (`amend-signoff`'s and `new-alarm`'s message) keep recognising options after
//   their first word: `amend-signoff doyle extra --all` is refused (ExtrasError) where ours
//   takes `--all` as a word of the message. None of the check vectors does this.
// - Numbers are read by strtoull with base 0: `010` is 8, `0x10` is 16, `+5` is 5, where ours
//   takes decimal digits only (`010` is 10). Flags accept a value (`--all=false`); ours refuses
//   one. Text is not checked for valid UTF-8.
// - Help has CLI11's layout: a Subcommands section that lists the aliases (`send, deliver`),
//   TEXT/UINT in place of our value names, positionals named by their ids; hidden commands are
//   those in the empty group.
// - Input: CLI11 parses a std::vector<std::string> in reverse order without the program name,
//   so each parse first copies the words: one allocation for the vector (words up to 15
//   characters stay in the strings themselves), some 40 ns per check vector where the whole
//   parse takes some 250 µs; the benchmark measures it as `cli11/input_conversion`. Ours reads
//   the caller's string_views in place.
// - The peer's result is its bound variables; the chosen record is then moved into a
//   `Commands` value, one move, so both parsers hand back the same type.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <vesk/cli/records.hpp>

namespace vesk::bench::cli11_peer {

/// What a parse gives: the record, or the CLI11 error that refused the vector.
struct Outcome {
  std::optional<cli::Commands> command;
  std::string error;  ///< `RequiredError: ...`; empty when `command` holds the record
};

/// Declares the grammar with CLI11 and parses `argv` (element 0 is the program name).
Outcome parse(std::span<const std::string_view> argv);

/// The words as CLI11's parse takes them: reversed, without the program name.
std::vector<std::string> cli11_input(std::span<const std::string_view> argv);

/// Declares the whole grammar afresh and discards it: the cost of the declaration alone.
void declare_only();

/// Declares the grammar afresh and renders the root's help as CLI11 lays it out.
std::string root_help();

/// One command as the peer declares it: its path below the root (`live start`; empty for the
/// root), its aliases, and its arguments: `--long` and `-s` for options, `<id>` for positionals.
struct Declared {
  std::string path;
  std::vector<std::string> aliases;
  std::vector<std::string> arguments;
};

/// Every command the peer declares, the root first, each followed by its subcommands: what
/// bench/peer_test.cpp holds against the project's declared tree.
std::vector<Declared> declared();

}  // namespace vesk::bench::cli11_peer
