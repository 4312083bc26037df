// The sets' special members, and the tables' making and finding of a record: each visits the
// variant, one case per record, so they are compiled here once.
#include <vesk/args/alternatives.hpp>
#include <vesk/cli/records.hpp>

namespace vesk::cli::inline VESK_ABI {

LiveCommands::LiveCommands(Variant record) : value(std::move(record)) {}
LiveCommands::LiveCommands(const LiveCommands&) = default;
LiveCommands::LiveCommands(LiveCommands&&) noexcept = default;
LiveCommands& LiveCommands::operator=(const LiveCommands&) = default;
LiveCommands& LiveCommands::operator=(LiveCommands&&) noexcept = default;
LiveCommands::~LiveCommands() = default;

Commands::Commands(Variant record) : value(std::move(record)) {}
Commands::Commands(const Commands&) = default;
Commands::Commands(Commands&&) noexcept = default;
Commands& Commands::operator=(const Commands&) = default;
Commands& Commands::operator=(Commands&&) noexcept = default;
Commands::~Commands() = default;

}  // namespace vesk::cli::inline VESK_ABI

template struct vesk::args::Alternatives<vesk::cli::LiveCommands::Variant>;
template struct vesk::args::Alternatives<vesk::cli::Commands::Variant>;
