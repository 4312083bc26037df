#include <vesk/cli/grammar/live.hpp>

namespace vesk::cli::inline VESK_ABI {

args::Result<LiveCommands> LiveCommands::from_matches(args::Matches& matches) {
  return grammar::live::table.from_matches(matches);
}

}  // namespace vesk::cli::inline VESK_ABI
