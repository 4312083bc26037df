// The `live` subcommands' conversion and rendering.
#include <vesk/cli/grammar/live.hpp>
#include <vesk/cli/render.hpp>

namespace vesk::cli::inline VESK_ABI {

// The table makes the record, and a failure comes back inside the same `Result`.
args::Result<LiveCommands> LiveCommands::from_matches(args::Matches& matches) {
  return grammar::live::table.from_matches(matches);
}

// `fill` writes into the caller's set, so the outcome has to travel separately, in the bool and
// `error`.
bool LiveCommands::from_matches(args::Matches& matches, LiveCommands& into,
                                std::unique_ptr<args::Error>& error) {
  return grammar::live::table.fill(matches, into, error);
}

void render_to(std::string& out, const LiveCommands& command) {
  grammar::live::table.render(out, command);
}

}  // namespace vesk::cli::inline VESK_ABI
