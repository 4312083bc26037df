/*
 * Turns argv into a `Cli` record. The parser checks argv against a root command that carries the
 * whole `Commands` table, and the matches it yields are then consumed by the conversion. A failure
 * in either stage ends the call as the error of the result.
 */
#include "cli/cli.hpp"

#include <array>

#include "args/parse.hpp"

namespace vesk::cli {

namespace {

constexpr std::string_view program = "vesk";
constexpr std::array<args::Group, 1> root_group = {args::Group("Cli")};

}  // namespace

args::Command Cli::build_command() {
  return Commands::add_commands(args::Command(program).groups(root_group))
      .about("Redeved vesk messaging for Claude Code")
      .long_about({})
      .version("1.11.10")
      .arg_required_else_help();
}

args::Result<Cli> Cli::parse_args(std::span<const std::string_view> argv) {
  const args::Command root = build_command();
  auto matches = args::parse(root, argv);
  if (!matches) return std::move(matches).error();
  auto cli = from_matches(*matches);
  if (!cli) {
    // Conversion errors are bare; lay them out like the parser's own, under the root's usage.
    const std::string_view bin = argv.empty() ? program : args::program_name(argv[0], program);
    return cli.error().rendered(build_command(), bin);
  }
  return cli;
}

args::Result<Cli> Cli::from_matches(args::Matches& matches) {
  Cli cli;
  // The name is looked at before anything is removed, because select answers a missing or unknown
  // subcommand with an error, while here both cases leave `command` as `Cli{}` made it.
  if (const auto name = matches.subcommand_name(); name && Commands::has_command(*name)) {
    auto command = Commands::from_matches(matches);
    if (!command) return std::move(command).error();
    cli.command = std::move(command).value();
  }
  return cli;
}

}  // namespace vesk::cli
