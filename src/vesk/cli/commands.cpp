// The top-level conversion, on its own: `live`'s records come from
// `LiveCommands::from_matches`, compiled with the `live` declarations.
#include <vesk/cli/grammar/top_level.hpp>
#include <vesk/cli/render.hpp>

namespace vesk::cli::inline VESK_ABI {

bool Commands::has_command(std::string_view name) noexcept {
  return grammar::top_level::table.contains(name);
}

args::Result<Commands> Commands::from_matches(args::Matches& matches) {
  return grammar::top_level::table.from_matches(matches);
}

bool Commands::from_matches(args::Matches& matches, Commands& into,
                            std::unique_ptr<args::Error>& error) {
  return grammar::top_level::table.fill(matches, into, error);
}

void render_to(std::string& out, const Commands& command) {
  grammar::top_level::table.render(out, command);
}

}  // namespace vesk::cli::inline VESK_ABI
