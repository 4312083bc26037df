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

// The commands' records come from `Commands::from_matches`, compiled with the top-level
// declarations.
args::Result<Cli> Cli::from_matches(args::Matches& matches) {
  return args::convert<grammar::root>(matches);
}

}  // namespace vesk::cli::inline VESK_ABI
