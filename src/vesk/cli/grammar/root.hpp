#pragma once
// The root command `vesk`: its settings, and the top-level commands as its subcommands.

#include <vesk/abi.hpp>
#include <vesk/args/record.hpp>
#include <vesk/cli/cli.hpp>
#include <vesk/cli/grammar/top_level.hpp>
#include <vesk/cli/version.hpp>

namespace vesk::cli::inline VESK_ABI::grammar {

inline constexpr auto root =
    args::record<Cli>("vesk")
        .display_name("Cli")
        .about("Redeved vesk messaging for Claude Code")
        .version(version)
        .arg_required_else_help()
        .fields(args::subcommands(&Cli::command, "command", top_level::table));

}  // namespace vesk::cli::inline VESK_ABI::grammar
