#pragma once
// What every command answers to without declaring it: `-h/--help`, `-V/--version` where a
// version is declared, and a `help` subcommand where there are subcommands. Parsing, help,
// suggestions and the generators all read them from here.

#include <string_view>

#include <vesk/abi.hpp>
#include <vesk/args/argument.hpp>
#include <vesk/args/command.hpp>

namespace vesk::args::inline VESK_ABI {

/// The option every command answers on its own.
inline constexpr Arg help_option =
    Arg("help").long_name("help").short_name('h').kind(ValueKind::flag).help("Print help");
/// The option a command with a declared version answers on its own.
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

inline constexpr Arg help_topics[] = {Arg("command").value_name("COMMAND").multiple()};

/// The `help` subcommand, as help shows it: `help COMMAND...` shows the help of the command the
/// words name.
inline constexpr Command help_command =
    Command("help")
        .about("Print this message or the help of the given subcommand(s)")
        .args(help_topics);

/// Whether `command` gets the `help` subcommand: it has subcommands, none of them `help`.
inline bool offers_help_command(const Command& command) noexcept {
  return !command.subcommands().empty() && command.find_subcommand(help_command.name()) == nullptr;
}

}  // namespace vesk::args::inline VESK_ABI
