#include <vesk/cli/cli.hpp>

#include <vesk/args/parse.hpp>
#include <vesk/args/validate.hpp>
#include <vesk/cli/grammar/root.hpp>

namespace vesk::cli::inline VESK_ABI {

static_assert(args::validate<grammar::root>());

args::Command Cli::build_command() {
  return args::declare<grammar::root>();
}

args::Result<Cli> Cli::parse_args(std::span<const std::string_view> argv) {
  const args::Command root = build_command();
  auto matches = args::parse(root, argv);
  // One result throughout, so that it is returned without a move.
  args::Result<Cli> cli =
      matches ? from_matches(*matches) : args::Result<Cli>(std::move(matches).error());
  if (!cli && matches) {
    // Lay conversion errors out like the parser's own, under a fresh root's usage.
    const std::string_view bin =
        argv.empty() ? root.name() : args::program_name(argv[0], root.name());
    cli = std::move(cli).error().at(build_command(), std::string(bin));
  }
  return cli;
}

args::Result<Cli> Cli::from_matches(args::Matches& matches) {
  return args::convert<grammar::root>(matches);
}

bool Commands::has_command(std::string_view name) noexcept {
  return grammar::top_level::table.contains(name);
}

args::Command Commands::add_commands(args::Command parent) {
  return parent.subcommands(grammar::top_level::table.commands, grammar::top_level::table.index);
}

args::Result<Commands> Commands::from_matches(args::Matches& matches) {
  return grammar::top_level::table.from_matches(matches);
}

args::Command LiveCommands::add_commands(args::Command live) {
  return live.subcommands(grammar::live::table.commands, grammar::live::table.index);
}

args::Result<LiveCommands> LiveCommands::from_matches(args::Matches& matches) {
  return grammar::live::table.from_matches(matches);
}

}  // namespace vesk::cli::inline VESK_ABI
