#pragma once
// Matching an argument vector against a command tree.

#include <span>
#include <string_view>

#include <vesk/abi.hpp>
#include <vesk/args/command.hpp>
#include <vesk/args/environment.hpp>
#include <vesk/args/matches.hpp>
#include <vesk/args/result.hpp>

namespace vesk::args::inline VESK_ABI {

/// Matches `argv` against `root`. Element 0 is the program name and is never matched; its
/// file-name part names the program in usage and help. Never prints and never exits: help,
/// version and every refusal come back as an `Error`. The matches borrow `argv` and `root`'s
/// tables.
Result<Matches> parse(const Command& root, std::span<const std::string_view> argv);

/// The same, with `env` for the arguments that fall back on an environment variable: one
/// not given takes the variable's value when it is set and not empty, read and checked as a
/// given value is (its source is `ValueSource::environment`). The matches borrow `env`'s
/// values too.
Result<Matches> parse(const Command& root, std::span<const std::string_view> argv,
                      const Environment& env);

/// The program name as usage lines show it: the file-name part of `argv0`, else `fallback`.
std::string_view program_name(std::string_view argv0, std::string_view fallback) noexcept;

}  // namespace vesk::args::inline VESK_ABI
