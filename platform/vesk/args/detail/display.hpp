#pragma once
// How arguments are named in help, usage and error messages.

#include <string>
#include <string_view>

#include <vesk/args/argument.hpp>
#include <vesk/args/command.hpp>

namespace vesk::args::detail {

/// The placeholder shown for `arg`'s value: the declared value name, else the allowed values
/// joined by `|`, else the id in upper case.
std::string value_name(const Arg& arg);

/// `--long <NAME>`, `--flag`, `-s <NAME>`, `<NAME>`, `[NAME]` or `[NAME]...`.
std::string display(const Arg& arg);

/// What a value of `arg` must be, after "expected ": `a whole number from 0 to 9`, or the
/// allowed values (`pretty, terse or json`).
std::string expected(const Arg& arg);

/// The options every command answers on its own (`--version` only where a version is declared).
inline constexpr Arg help_option =
    Arg("help").long_name("help").short_name('h').kind(ValueKind::flag).help("Print help");
inline constexpr Arg version_option =
    Arg("version").long_name("version").short_name('V').kind(ValueKind::flag).help("Print version");

/// Whether `name` (a long option name) or `c` (a short one) is one of those options at `command`.
constexpr bool is_builtin_long(const Command& command, std::string_view name) noexcept {
  return (name == version_option.long_name() && !command.version().empty()) ||
         name == help_option.long_name();
}
constexpr bool is_builtin_short(const Command& command, char c) noexcept {
  return (c == version_option.short_name() && !command.version().empty()) ||
         c == help_option.short_name();
}

/// The text that describes `command` on its own page: the long about when there is one.
constexpr std::string_view full_about(const Command& command) noexcept {
  return command.long_about().empty() ? command.about() : command.long_about();
}

inline constexpr Arg help_topics[] = {Arg("command").value_name("COMMAND").multiple()};

/// The `help` subcommand every command with subcommands gets, as help shows it.
inline constexpr Command help_command =
    Command("help")
        .about("Print this message or the help of the given subcommand(s)")
        .args(help_topics);

/// Whether `command` gets that `help` subcommand: it has subcommands, none of them `help`.
inline bool offers_help_command(const Command& command) noexcept {
  return !command.subcommands().empty() && command.find_subcommand(help_command.name()) == nullptr;
}

}  // namespace vesk::args::detail
