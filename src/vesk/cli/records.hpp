#pragma once
// The typed records a parse yields: one variant per command, one field per argument, in
// declaration order. Records own all their data. Only the parser's type names are seen here:
// a program that reads records does not compile the parser, and an edit to a command's
// declaration (under grammar/) rebuilds only what declares or converts.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <vesk/abi.hpp>
#include <vesk/args/fwd.hpp>

namespace vesk::cli::inline VESK_ABI {

/// The records of the `live` subcommands, one field per argument, named through
/// `LiveCommands` (`LiveCommands::Start`). They are declared in this base, not in
/// `LiveCommands` itself, so that they are complete where its variant is: a record declared
/// in the class that holds the variant has default member initialisers the variant cannot see
/// yet, and would not count as default-constructible.
struct LiveCommandRecords {
  struct Start {
    std::string id;
    std::optional<std::uint64_t> period;
    bool pulse_psyche = false;
  };
  struct Stop {
    std::optional<std::string> id;
    bool all = false;
  };
  struct List {
    bool all = false;
    bool offline = false;
    bool here = false;
    bool verbose = false;
  };
  struct Commune {
    std::optional<std::string> self_id;
  };
  struct PulseWait {
    std::uint64_t seconds = 0;
  };
  struct ListPsyches {};
  struct PsycheDownload {
    std::optional<std::string> self_id;
  };
  struct ClearPsyche {
    std::optional<std::string> self_id;
  };
  struct SuppressDrift {
    std::string self_id;
    std::string project;
  };
  struct Revive {
    std::string id;
    std::optional<std::uint64_t> period;
    bool pulse_psyche = false;
  };
  struct BootSpine {
    std::string id;
  };
  struct Signoff {
    std::string id;
    std::optional<std::string> has_psyche;
    std::optional<std::string> message;
  };
  struct AmendSignoff {
    std::string self_id;
    std::vector<std::string> message;
  };
  struct Fork {
    std::string src;
    std::string new_id;
    std::optional<std::uint64_t> period;
    bool pulse_psyche = false;
  };
  struct PickSpec {
    std::optional<std::string> resolve;
  };
};

/// The subcommands of `live`, in declaration order.
struct LiveCommands : LiveCommandRecords {
  using Variant =
      std::variant<Start, Stop, List, Commune, PulseWait, ListPsyches, PsycheDownload, ClearPsyche,
                   SuppressDrift, Revive, BootSpine, Signoff, AmendSignoff, Fork, PickSpec>;
  Variant value;

  constexpr LiveCommands() = default;
  /// The set holding one record: `LiveCommands{LiveCommands::Stop{...}}`.
  LiveCommands(Variant record);
  // Making, copying, moving and destroying a set each visit the variant, one case per record.
  // They are out of line, so that this is compiled once, not in every unit that passes sets
  // around (the conversions among them).
  LiveCommands(const LiveCommands&);
  LiveCommands(LiveCommands&&) noexcept;
  LiveCommands& operator=(const LiveCommands&);
  LiveCommands& operator=(LiveCommands&&) noexcept;
  ~LiveCommands();

  /// `live` with its 15 subcommands attached, in declaration order. A constant, since the
  /// top-level declarations hold it; defined with the declarations, in
  /// <vesk/cli/grammar/live.hpp>.
  static constexpr args::Command add_commands(args::Command live);
  /// The record of the chosen `live` subcommand; errors carry bare messages.
  static args::Result<LiveCommands> from_matches(args::Matches& matches);
  /// The same, into `into` (the conversion of `live` fills its member in place): false, with
  /// `error` set, when it cannot.
  static bool from_matches(args::Matches& matches, LiveCommands& into,
                           std::unique_ptr<args::Error>& error);
};

/// The records of the top-level commands, one field per argument, named through `Commands`
/// (`Commands::Send`); a base for the reason given at `LiveCommandRecords`.
struct CommandRecords {
  struct Setup {
    std::string id;
    std::string mode;
  };
  struct Poll {
    std::string id;
    std::string mode;
    bool setup = false;
    bool live = false;
    bool psyche = false;
    std::uint64_t timeout = 0;
    std::optional<std::string> session_id;
    std::optional<std::uint64_t> pulse_interval;
    bool once = false;
  };
  struct Send {
    std::string target;
    std::optional<std::string> from;
    std::optional<std::string> reply_to;
    bool deferred = false;
  };
  struct Ring {
    std::string target;
    std::optional<std::string> from;
  };
  struct List {
    bool all = false;
    bool offline = false;
    bool here = false;
    bool verbose = false;
  };
  struct Whoami {};
  struct Stop {
    std::optional<std::string> id;
    bool all = false;
  };
  struct CleanupSession {
    std::optional<std::string> session_id;
  };
  struct GsdSetup {};
  struct Reboot {
    std::optional<std::string> id;
  };
  struct Signoff {
    std::string id;
    std::optional<std::string> has_psyche;
  };
  struct Stash {
    std::string id;
    std::optional<std::string> has_psyche;
  };
  struct Reply {
    std::string sender;
    std::optional<std::string> my_id;
  };
  struct SessionResume {};
  struct PluginSessionStart {};
  struct Live {
    LiveCommands command;
  };
  struct NewAlarm {
    std::string self_id;
    std::string time_spec;
    std::optional<std::filesystem::path> message_file;
    std::vector<std::string> message;
  };
  struct VersionRemind {
    std::string old;
  };
  struct HookSubagentStart {};
  struct HookSubagentStop {};
  struct ListWorking {
    std::optional<std::string> self_id;
  };
  struct PsycheWrapper {
    std::string self_id;
    std::uint64_t period = 0;
    std::uint32_t gen = 0;
    std::string session_name;
    std::string pulse_psyche;
  };
  struct SpineWrapper {
    std::string spine_id;
    std::string touch_id;
  };
  struct TouchWrapper {
    std::string spine_id;
    std::string touch_id;
  };
  struct HookCheck {};
  struct HookIdle {};
  struct HookPrompt {};
  struct Doctor {
    bool fix = false;
  };
  struct EchoCommune {
    bool force = false;
    bool forward_to_self = false;
    std::string session_uuid;
    std::string self_id;
    std::string psyche_id;
  };
};

/// The top-level commands, in declaration order.
struct Commands : CommandRecords {
  using Variant = std::variant<Setup, Poll, Send, Ring, List, Whoami, Stop, CleanupSession,
                               GsdSetup, Reboot, Signoff, Stash, Reply, SessionResume,
                               PluginSessionStart, Live, NewAlarm, VersionRemind, HookSubagentStart,
                               HookSubagentStop, ListWorking, PsycheWrapper, SpineWrapper,
                               TouchWrapper, HookCheck, HookIdle, HookPrompt, Doctor, EchoCommune>;
  Variant value;

  constexpr Commands() = default;
  /// The set holding one record: `Commands{Commands::Send{...}}`.
  Commands(Variant record);
  // Out of line, as `LiveCommands`'s.
  Commands(const Commands&);
  Commands(Commands&&) noexcept;
  Commands& operator=(const Commands&);
  Commands& operator=(Commands&&) noexcept;
  ~Commands();

  /// True exactly for the declared command names (not aliases, not `help`).
  static bool has_command(std::string_view name) noexcept;
  /// `parent` with the 29 top-level commands attached, in declaration order. Defined with the
  /// declarations, in <vesk/cli/grammar/top_level.hpp>.
  static constexpr args::Command add_commands(args::Command parent);
  /// The record of the chosen top-level command; errors carry bare messages.
  static args::Result<Commands> from_matches(args::Matches& matches);
  /// The same, into `into` (the conversion of `Cli` fills its member in place): false, with
  /// `error` set, when it cannot.
  static bool from_matches(args::Matches& matches, Commands& into,
                           std::unique_ptr<args::Error>& error);
};

}  // namespace vesk::cli::inline VESK_ABI
