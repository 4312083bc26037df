/*
 * Connects the `Commands` and `LiveCommands` variants to their command tables, both when the
 * parser is declared and when its matches are read back. On the way back select finds the table
 * entry by name and convert fills that entry's record; for `live` the conversion runs select once
 * more, on the nested table. The errors made here carry only a kind and a message.
 */
#include "cli/detail/convert.hpp"
#include "cli/detail/top_level.hpp"
#include "cli/records.hpp"

namespace vesk::cli {

namespace detail {

args::Error missing_argument(std::string_view id) {
  return args::Error::make(args::ErrorKind::missing_required_argument,
                           "the following required argument was not provided: " + std::string(id));
}

args::Error missing_subcommand() {
  return args::Error::make(args::ErrorKind::missing_subcommand,
                           "a subcommand is required but one was not provided");
}

args::Error unrecognized_subcommand(std::string_view name) {
  return args::Error::make(args::ErrorKind::invalid_subcommand,
                           "the subcommand '" + std::string(name) + "' wasn't recognized");
}

/// `live` carries no arguments of its own: its record is the chosen subcommand's.
template <>
args::Result<Commands::Live> convert<Commands::Live>(args::Matches& matches) {
  // `matches` belongs to `live` itself, so this call removes the nested subcommand from it. The
  // general convert would see an empty schema and return a default record, losing the choice.
  auto command = LiveCommands::from_matches(matches);
  if (!command) return std::move(command).error();
  return Commands::Live{std::move(command).value()};
}

}  // namespace detail

// Only name() is compared, as in select: the hidden `stash` gives true, the alias `ask` gives
// false.
bool Commands::has_command(std::string_view name) noexcept {
  for (const args::Command& command : detail::table_of<Variant>)
    if (command.name() == name) return true;
  return false;
}

args::Command Commands::add_commands(args::Command parent) {
  return parent.subcommands(detail::table_of<Variant>);
}

args::Result<Commands> Commands::from_matches(args::Matches& matches) {
  return detail::select<Commands>(matches);
}

args::Command LiveCommands::add_commands(args::Command live) {
  return live.subcommands(detail::table_of<Variant>);
}

args::Result<LiveCommands> LiveCommands::from_matches(args::Matches& matches) {
  return detail::select<LiveCommands>(matches);
}

}  // namespace vesk::cli
