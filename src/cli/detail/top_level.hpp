/*
 * Declares, at compile time, the commands that can directly follow the program name, with `live`
 * nesting the whole `LiveCommands` table. For the other commands the general declare builds the
 * parser's view from the schema, and convert later fills the record through the same rows, so the
 * two cannot drift apart. `live` leaves that path twice, with its own declare here and its own
 * convert beside the code that reads the variant. Each of these must be seen before table_of or
 * select is first instantiated for `Commands`. Hidden entries are looked up and converted like the
 * rest.
 */
#pragma once
// The top-level command table: one schema per `Commands` variant, in declaration order.

#include "cli/detail/live.hpp"
#include "cli/detail/schema.hpp"
#include "cli/records.hpp"

namespace vesk::cli::detail {

using C = Commands;

template <>
struct Schema<C::Setup> {
  static constexpr CommandInfo info{"setup", "Setup", "Register a perch (listener inbox)"};
  // infer asks has_default() before it requires a plain text or integer field, so the default
  // makes `mode` optional: `setup a1` gives `mode` the value `listen`. `id` has no such fallback.
  static constexpr auto fields = std::tuple{
      field(&C::Setup::id, positional("id")),
      field(&C::Setup::mode, positional("mode").default_value("listen")),
  };
};

// `setup` and `live` are also names of top-level commands. They do not clash with the options
// here, because select compares subcommand names while read looks up argument ids within the
// matches of `poll`.
template <>
struct Schema<C::Poll> {
  static constexpr CommandInfo info{"poll", "Poll", "Poll for incoming messages"};
  // The default of `timeout` is given as text, the way it would be typed, and is repeated by hand
  // in the help, so the two have to be changed together.
  static constexpr auto fields = std::tuple{
      field(&C::Poll::id, positional("id")),
      field(&C::Poll::mode, positional("mode").default_value("listen")),
      field(&C::Poll::setup, option("setup", "setup")),
      field(&C::Poll::live, option("live", "live")),
      field(&C::Poll::psyche, option("psyche", "psyche")),
      field(&C::Poll::timeout, option("timeout", "timeout")
                                   .default_value("500")
                                   .help("TCP accept timeout in milliseconds (default: 500)")),
      field(&C::Poll::session_id,
            option("session_id", "session-id")
                .help("Use this session ID instead of generating one (accepts Claude Code UUID)")),
      field(
          &C::Poll::pulse_interval,
          option("pulse_interval", "pulse-interval")
              .help(
                  "Pulse interval in seconds. Emit PULSE_TRIGGER and exit after this many seconds "
                  "with no message")),
      field(
          &C::Poll::once,
          option("once", "once")
              .help("Exit after delivering one event (legacy one-shot mode for Bash fallback "
                    "callers). Default behavior is stream mode (long-running, one <EVENT> line per "
                    "delivery)")),
  };
};

template <>
struct Schema<C::Send> {
  // The fourth initialiser is the alias, which declare passes on only when it is not empty. The
  // table entry is still named `send`, so a match has to arrive under that name, not as `deliver`,
  // for has_command and select to find it.
  static constexpr CommandInfo info{
      "send", "Send", "Send a message to a target perch (fire-and-forget)", "deliver"};
  // The receiver comes first: `send a b` sets `target` to a and `from` to b.
  static constexpr auto fields = std::tuple{
      field(&C::Send::target, positional("target")),
      field(&C::Send::from, positional("from")),
      field(&C::Send::reply_to, option("reply_to", "reply-to")
                                    .help("Reply to a sender (formerly standalone reply command)")),
      field(
          &C::Send::deferred,
          option("deferred", "deferred")
              .help(
                  "Deferred delivery: spool only, no TCP wake. Hooks deliver on natural cadence")),
  };
};

template <>
struct Schema<C::Ring> {
  // The alias `ask` is also spelt out in the about text, so a new alias has to be entered in both
  // strings.
  static constexpr CommandInfo info{"ring", "Ring",
                                    "Send a message and wait for reply (alias: ask)", "ask"};
  static constexpr auto fields = std::tuple{
      field(&C::Ring::target, positional("target")),
      field(&C::Ring::from, positional("from")),
  };
};

template <>
struct Schema<C::List> {
  static constexpr CommandInfo info{
      "list", "List",
      "List active perches. Default emits one terse line per agent (TAG:id). Pass --verbose for "
      "the "
      "full info.json dump and pending counts. Use --all to include offline, --offline for "
      "offline-only, --here to filter by current repo (matched via info.json.project_history "
      "overlap)"};
  // These rows resemble those of `live list` but belong to another record, so a flag added here
  // does not appear there. The equal names do not collide either, since select searches the outer
  // and the nested table separately.
  static constexpr auto fields = std::tuple{
      field(&C::List::all,
            option("all", "all").help("Include offline perches alongside online ones")),
      field(&C::List::offline,
            option("offline", "offline")
                .help("Show only offline perches (mutually exclusive with --all)")
                .conflicts_with("all")),
      field(&C::List::here,
            option("here", "here")
                .help("Filter perches by current-cwd repo-name overlap (project_history)")),
      field(
          &C::List::verbose,
          option("verbose", "verbose")
              .help("Show full per-agent info.json dump and pending count. Default emits one terse "
                    "`{TAG}:{id}` line per agent")),
  };
};

// A command without arguments still needs its schema: table_of calls declare for each alternative
// of the variant, and declare reads `info`, so leaving the schema out would stop the build.
template <>
struct Schema<C::Whoami> {
  static constexpr CommandInfo info{"whoami", "Whoami",
                                    "Identify which active perch belongs to this session"};
  static constexpr auto fields = std::tuple{};
};

template <>
struct Schema<C::Stop> {
  static constexpr CommandInfo info{"stop", "Stop", "Stop a perch or all perches"};
  // `stop --all` without an id parses only while the `id` member is an optional. As a plain string
  // without a default it would be required, whatever the flag says.
  static constexpr auto fields = std::tuple{
      field(&C::Stop::id, positional("id")),
      field(&C::Stop::all, option("all", "all")),
  };
};

template <>
struct Schema<C::CleanupSession> {
  static constexpr CommandInfo info{"cleanup-session", "CleanupSession", "Clean up a session"};
  // `session_id` is a positional here and an option in `poll`. Each command is parsed by its own
  // rows, so the two forms need not agree.
  static constexpr auto fields =
      std::tuple{field(&C::CleanupSession::session_id, positional("session_id"))};
};

template <>
struct Schema<C::GsdSetup> {
  static constexpr CommandInfo info{"gsd-setup", "GsdSetup", "Set up GSD workflow"};
  static constexpr auto fields = std::tuple{};
};

template <>
struct Schema<C::Reboot> {
  static constexpr CommandInfo info{"reboot", "Reboot", "Reboot an agent"};
  // One row is enough for a group: field_count is 1, so declare adds the group `Reboot` with `id`
  // as its single member.
  static constexpr auto fields = std::tuple{field(&C::Reboot::id, positional("id"))};
};

template <>
struct Schema<C::Signoff> {
  // CommandInfo is filled by position, so the `{}` keeps the alias empty and lets `true` reach
  // `hidden`. declare then skips the alias and calls hidden(), but the entry stays in the table,
  // so the command can still be called by name.
  static constexpr CommandInfo info{
      "signoff", "Signoff", "Deprecated: use `live signoff` instead", {}, true};
  static constexpr auto fields = std::tuple{
      field(&C::Signoff::id, positional("id")),
      field(&C::Signoff::has_psyche, positional("has_psyche")),
  };
};

// The rows match those of `signoff`, yet this is an alternative of its own, so after conversion
// the variant still tells which of the two was typed.
template <>
struct Schema<C::Stash> {
  static constexpr CommandInfo info{"stash", "Stash", "Deprecated: use signoff instead", {}, true};
  static constexpr auto fields = std::tuple{
      field(&C::Stash::id, positional("id")),
      field(&C::Stash::has_psyche, positional("has_psyche")),
  };
};

template <>
struct Schema<C::Reply> {
  static constexpr CommandInfo info{
      "reply", "Reply", "Deprecated: use `send --reply-to` instead", {}, true};
  // The replacement named in the about text reads its words differently: the first word here fills
  // `sender`, while `send` takes its first word as `target` and has the option `--reply-to` for
  // the sender.
  static constexpr auto fields = std::tuple{
      field(&C::Reply::sender, positional("sender")),
      field(&C::Reply::my_id, positional("my_id")),
  };
};

template <>
struct Schema<C::SessionResume> {
  static constexpr CommandInfo info{"session-resume", "SessionResume", "Resume a session"};
  static constexpr auto fields = std::tuple{};
};

template <>
struct Schema<C::PluginSessionStart> {
  static constexpr CommandInfo info{
      "plugin-session-start", "PluginSessionStart",
      "Plugin SessionStart hook handler (env var injection + session-resume)"};
  static constexpr auto fields = std::tuple{};
};

/// `live` holds no arguments, only the nested table; its record is built from the subcommand.
template <>
struct Schema<C::Live> {
  // The specialised declare below takes only `about` from this. The command name and the group are
  // literals there and in `live_group`, so a rename has to be made in each place.
  static constexpr CommandInfo info{"live", "Live", "Live agent subcommands"};
  static constexpr auto fields = std::tuple{};
};

// The general declare adds a group only when there are fields. `live` has none, so its group is
// written out by hand and lists no members.
inline constexpr std::array<args::Group, 1> live_group = {args::Group("Live")};

// Replaces the general declare, which has no step for attaching nested subcommands. It must follow
// the schemas of the `live` table, which it evaluates, and precede the first use of table_of for
// `Commands::Variant`, since a specialisation may not come after the general template has been
// instantiated for the same type. Requiring a subcommand fits the conversion, which cannot build a
// `Live` record without a nested choice.
template <>
constexpr args::Command declare<C::Live>() {
  // The same table `LiveCommands::add_commands` attaches, here in a constant expression.
  return args::Command("live")
      .groups(live_group)
      .subcommands(table_of<LiveCommands::Variant>)
      .subcommand_required()
      .arg_required_else_help()
      .about(Schema<C::Live>::info.about)
      .long_about({});
}

template <>
struct Schema<C::NewAlarm> {
  static constexpr CommandInfo info{
      "new-alarm", "NewAlarm",
      "Schedule a one-shot timed reminder (formerly the live-scoped timed-pulse subcommand; "
      "relocated "
      "under $VESK because the Self listener owns firing. See Phase 18.7)"};
  // The option between the positionals takes no number, so `new-alarm a1 t wake up` gives
  // `self_id` a1 and `time_spec` t, and the words after them go to `message`. The precedence among
  // message, file and stdin stands only in the help: no conflict is declared, so `message_file`
  // and `message` can both be set in one record.
  static constexpr auto fields = std::tuple{
      field(&C::NewAlarm::self_id, positional("self_id")),
      field(&C::NewAlarm::time_spec, positional("time_spec")),
      field(&C::NewAlarm::message_file,
            option("message_file", "message-file")
                .help("Optional path to a file whose contents are used as the alarm body. Takes "
                      "precedence over stdin when set. Positional message args still win over both "
                      "(MSYS-safe transports, D-14)")),
      field(&C::NewAlarm::message, positional("message").trailing()),
  };
};

template <>
struct Schema<C::VersionRemind> {
  static constexpr CommandInfo info{
      "version-remind",
      "VersionRemind",
      "DEPRECATED (hotfix-260517-6om): 'Remind me later' AUQ option removed in v1.10.12 due to "
      "infinite-loop risk (sentinel rollback → next Stop fires immediately → loop). Subcommand "
      "retained for any in-flight invocations from older block payloads; do NOT advertise. Future "
      "cleanup: full removal in a later milestone",
      {},
      true};
  // A default on this row would make infer drop the requirement for a plain text member, and a
  // call without `old` would then go through with a version the caller never gave.
  static constexpr auto fields = std::tuple{
      field(&C::VersionRemind::old,
            positional("old").help(
                "The previous version to roll the sentinel back to (e.g. `1.10.9`). MUST match the "
                "`old` value from the <quor-version-changelog> block Claude received — the "
                "subcommand "
                "has no way to infer it otherwise")),
  };
};

// With no rows, the record holds nothing taken from the command line. All that conversion passes
// on is which alternative of the variant was chosen.
template <>
struct Schema<C::HookSubagentStart> {
  static constexpr CommandInfo info{"hook-subagent-start",
                                    "HookSubagentStart",
                                    "Hidden: SubagentStart hook handler (reads stdin JSON)",
                                    {},
                                    true};
  static constexpr auto fields = std::tuple{};
};

template <>
struct Schema<C::HookSubagentStop> {
  static constexpr CommandInfo info{"hook-subagent-stop",
                                    "HookSubagentStop",
                                    "Hidden: SubagentStop hook handler (reads stdin JSON)",
                                    {},
                                    true};
  static constexpr auto fields = std::tuple{};
};

template <>
struct Schema<C::ListWorking> {
  static constexpr CommandInfo info{"list-working", "ListWorking", "List active working perches"};
  // The single positional is reported by its id: if conversion finds a required value missing, the
  // error from read names `self_id`, so the id string is also what a user sees.
  static constexpr auto fields = std::tuple{field(&C::ListWorking::self_id, positional("self_id"))};
};

template <>
struct Schema<C::PsycheWrapper> {
  // The underscore is part of the name that select compares, so whoever spawns this command has to
  // pass `_psyche-wrapper` in full.
  static constexpr CommandInfo info{"_psyche-wrapper",
                                    "PsycheWrapper",
                                    "Hidden: Psyche wrapper loop (spawned by live start)",
                                    {},
                                    true};
  // Every row is positional, so the spawning side must keep to this order: `_psyche-wrapper a 60 2
  // s 1` sets `self_id` a, `period` 60, `gen` 2, `session_name` s and `pulse_psyche` 1. Without
  // the last word `pulse_psyche` is `0`. The default belongs on the last row, because words fill
  // positionals from the left and a gap earlier on could not be told apart.
  static constexpr auto fields = std::tuple{
      field(&C::PsycheWrapper::self_id, positional("self_id")),
      field(&C::PsycheWrapper::period, positional("period")),
      field(&C::PsycheWrapper::gen, positional("gen")),
      field(&C::PsycheWrapper::session_name, positional("session_name")),
      field(
          &C::PsycheWrapper::pulse_psyche,
          positional("pulse_psyche")
              .default_value("0")
              .help(
                  "260523-648: pulse-psyche gate passed as positional `\"1\"`/`\"0\"`. Parsed via "
                  "`arg == \"1\"` inside the dispatch arm. Trailing slot per argv ordering "
                  "`[wrapper, id, period, gen, session_name, pulse_psyche]`")),
  };
};

/// `_spine-wrapper` and `_touch-wrapper` take the same two ids.
template <class Wrapper>
inline constexpr auto wrapper_fields = std::tuple{
    field(&Wrapper::spine_id, positional("spine_id")),
    field(&Wrapper::touch_id, positional("touch_id")),
};

template <>
struct Schema<C::SpineWrapper> {
  static constexpr CommandInfo info{"_spine-wrapper",
                                    "SpineWrapper",
                                    "Hidden: Spine wrapper loop (spawned by boot-spine)",
                                    {},
                                    true};
  // The template is instantiated with this record, so its member pointers point into
  // `SpineWrapper`. The ids and their order are shared with `TouchWrapper`, the row types are not,
  // and both records must have members of these names.
  static constexpr auto fields = wrapper_fields<C::SpineWrapper>;
};

template <>
struct Schema<C::TouchWrapper> {
  static constexpr CommandInfo info{"_touch-wrapper",
                                    "TouchWrapper",
                                    "Hidden: Touch health-check loop (spawned by Spine wrapper)",
                                    {},
                                    true};
  // `_touch-wrapper s t` fills `spine_id` first and `touch_id` second. The order comes from the
  // shared rows, so changing it there changes the command line of both wrappers.
  static constexpr auto fields = wrapper_fields<C::TouchWrapper>;
};

template <>
struct Schema<C::HookCheck> {
  // This name has no leading underscore, yet the command is hidden: declare goes by the `hidden`
  // member alone.
  static constexpr CommandInfo info{
      "hook-check", "HookCheck", "Hidden: PreToolUse hook handler (reads stdin JSON)", {}, true};
  static constexpr auto fields = std::tuple{};
};

template <>
struct Schema<C::HookIdle> {
  static constexpr CommandInfo info{
      "hook-idle",
      "HookIdle",
      "Hidden: Notification|idle_prompt hook handler (reads stdin JSON)",
      {},
      true};
  static constexpr auto fields = std::tuple{};
};

template <>
struct Schema<C::HookPrompt> {
  static constexpr CommandInfo info{"hook-prompt",
                                    "HookPrompt",
                                    "Hidden: UserPromptSubmit hook handler (reads stdin JSON)",
                                    {},
                                    true};
  static constexpr auto fields = std::tuple{};
};

template <>
struct Schema<C::Doctor> {
  static constexpr CommandInfo info{"doctor", "Doctor",
                                    "Run diagnostic checks on vesk/quor health"};
  // A bool member becomes a set_true flag in infer, so `--fix` would stand without a value; a text
  // or integer member would make the same row expect one.
  static constexpr auto fields = std::tuple{
      field(&C::Doctor::fix,
            option("fix", "fix").help("Auto-fix issues (clean stale perches, registry entries)")),
  };
};

template <>
struct Schema<C::EchoCommune> {
  static constexpr CommandInfo info{
      "_echo-commune",
      "EchoCommune",
      "Hidden: Echo commune handler (spawned by wrapper sentinel or Phase 29 trigger paths)",
      {},
      true};
  // The options stand first in the tuple without using up positional numbers, so `_echo-commune u
  // s p` sets `session_uuid` to u, `self_id` to s and `psyche_id` to p. convert goes through the
  // rows in this order and keeps the first error, so if several required values were missing, the
  // earliest row would be the one named.
  static constexpr auto fields = std::tuple{
      field(&C::EchoCommune::force,
            option("force", "force")
                .help("Phase 29 D12: bypass cadence + sentinel gates (wrapper-side check). "
                      "PRESERVES the "
                      "`VESK_ECHO_COMMUNE` recursion guard and the `--no-session-persistence` "
                      "invariant unconditionally. Defaults to false so the existing Stop-hook and "
                      "cadence callers stay backward compatible")),
      field(&C::EchoCommune::forward_to_self,
            option("forward_to_self", "forward-to-self")
                .help("Phase 29 D8: when true, the subprocess dual-dispatches the `<EVENT "
                      "type=\"echo_commune\" ...>` envelope to Self's inbox in addition to the "
                      "existing Psyche-bundle delivery. Defaults to false so cadence + Stop-hook "
                      "fires stay Psyche-only")),
      field(&C::EchoCommune::session_uuid, positional("session_uuid")),
      field(&C::EchoCommune::self_id, positional("self_id")),
      field(&C::EchoCommune::psyche_id, positional("psyche_id")),
  };
};

}  // namespace vesk::cli::detail
