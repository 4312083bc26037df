/*
 * Renders a command set into the caller's string by handing it to the grammar table for that set.
 */
#include <vesk/cli/render.hpp>

#include <vesk/cli/grammar/top_level.hpp>

namespace vesk::cli::inline VESK_ABI {

void render_to(std::string& out, const Commands& command) {
  grammar::top_level::table.render(out, command);
}

void render_to(std::string& out, const LiveCommands& command) {
  grammar::live::table.render(out, command);
}

}  // namespace vesk::cli::inline VESK_ABI
