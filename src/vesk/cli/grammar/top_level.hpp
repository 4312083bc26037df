/*
 * Declares the command line of the top-level commands at compile time and ties each argument to a
 * field of a `Commands` record. The table at the end drives the later steps: it answers whether a
 * name is known, converts matches into a record, renders a record, and supplies the subcommands of
 * the root `vesk`. `live` is nested, since its only field is filled by the table of the `live`
 * grammar, which therefore has to be included first. Schemas must be defined before the table that
 * lists them.
 */
#pragma once
// The 29 top-level commands: one schema per `Commands` record, their table, and
// `Commands::add_commands` over it.

#include <vesk/abi.hpp>
#include <vesk/args/record.hpp>
#include <vesk/cli/grammar/live.hpp>
#include <vesk/cli/records.hpp>

namespace vesk::cli::inline VESK_ABI::grammar::top_level {

// Defaults are written as text, the way a user would type them: `vesk setup a` gives mode
// `listen`, and `vesk setup a x` gives mode `x`.
inline constexpr auto setup =
    args::record<Commands::Setup>("setup")
        .about("Register a perch (listener inbox)")
        .fields(args::positional(&Commands::Setup::id, "id"),
                args::positional(&Commands::Setup::mode, "mode").default_value("listen"));

// With only an id, `vesk poll a` gives mode `listen` and timeout 500. The timeout's default stands
// both in default_value and in its help, so change the two together. Mind the units: timeout is in
// milliseconds, pulse_interval in seconds. pulse_interval has no default, so a plain poll asks for
// no pulse.
inline constexpr auto poll =
    args::record<Commands::Poll>("poll")
        .about("Poll for incoming messages")
        .fields(args::positional(&Commands::Poll::id, "id"),
                args::positional(&Commands::Poll::mode, "mode").default_value("listen"),
                args::option(&Commands::Poll::setup, "setup"),
                args::option(&Commands::Poll::live, "live"),
                args::option(&Commands::Poll::psyche, "psyche"),
                args::option(&Commands::Poll::timeout, "timeout")
                    .default_value("500")
                    .help("TCP accept timeout in milliseconds (default: 500)"),
                args::option(&Commands::Poll::session_id, "session_id")
                    .help("Use this session ID instead of generating one (accepts Claude Code "
                          "UUID)"),
                args::option(&Commands::Poll::pulse_interval, "pulse_interval")
                    .help("Pulse interval in seconds. Emit PULSE_TRIGGER and exit after this many "
                          "seconds with no message"),
                args::option(&Commands::Poll::once, "once")
                    .help("Exit after delivering one event (legacy one-shot mode for Bash "
                          "fallback callers). Default behavior is stream mode (long-running, one "
                          "<EVENT> line per delivery)"));

// The alias makes `vesk deliver a b` produce the same Send record as `vesk send a b`. The
// deprecated `reply` directs its users to the reply_to option, so renaming that option means
// changing the text there as well.
inline constexpr auto send =
    args::record<Commands::Send>("send")
        .about("Send a message to a target perch (fire-and-forget)")
        .alias("deliver")
        .fields(args::positional(&Commands::Send::target, "target"),
                args::positional(&Commands::Send::from, "from"),
                args::option(&Commands::Send::reply_to, "reply_to")
                    .help("Reply to a sender (formerly standalone reply command)"),
                args::option(&Commands::Send::deferred, "deferred")
                    .help("Deferred delivery: spool only, no TCP wake. Hooks deliver on natural "
                          "cadence"));

// The alias is declared by alias() and also written by hand in the about text, so a change to one
// has to reach the other.
inline constexpr auto ring = args::record<Commands::Ring>("ring")
                                 .about("Send a message and wait for reply (alias: ask)")
                                 .alias("ask")
                                 .fields(args::positional(&Commands::Ring::target, "target"),
                                         args::positional(&Commands::Ring::from, "from"));

// These are the four options of `live list` again, but over a separate record and with separate
// help, so a change to one list command does not reach the other. conflicts_with refers to `all`
// by id.
inline constexpr auto list =
    args::record<Commands::List>("list")
        .about(
            "List active perches. Default emits one terse line per agent (TAG:id). Pass "
            "--verbose for the full info.json dump and pending counts. Use --all to include "
            "offline, --offline for offline-only, --here to filter by current repo (matched "
            "via info.json.project_history overlap)")
        .fields(args::option(&Commands::List::all, "all")
                    .help("Include offline perches alongside online ones"),
                args::option(&Commands::List::offline, "offline")
                    .help("Show only offline perches (mutually exclusive with --all)")
                    .conflicts_with("all"),
                args::option(&Commands::List::here, "here")
                    .help("Filter perches by current-cwd repo-name overlap (project_history)"),
                args::option(&Commands::List::verbose, "verbose")
                    .help("Show full per-agent info.json dump and pending count. Default emits "
                          "one terse `{TAG}:{id}` line per agent"));

// Without a fields() call the command declares no arguments. It still needs its place in the
// table, because the variant has an alternative for it.
inline constexpr auto whoami = args::record<Commands::Whoami>("whoami").about(
    "Identify which active perch belongs to this session");

inline constexpr auto stop = args::record<Commands::Stop>("stop")
                                 .about("Stop a perch or all perches")
                                 .fields(args::positional(&Commands::Stop::id, "id"),
                                         args::option(&Commands::Stop::all, "all"));

inline constexpr auto cleanup_session =
    args::record<Commands::CleanupSession>("cleanup-session")
        .about("Clean up a session")
        .fields(args::positional(&Commands::CleanupSession::session_id, "session_id"));

inline constexpr auto gsd_setup =
    args::record<Commands::GsdSetup>("gsd-setup").about("Set up GSD workflow");

inline constexpr auto reboot = args::record<Commands::Reboot>("reboot")
                                   .about("Reboot an agent")
                                   .fields(args::positional(&Commands::Reboot::id, "id"));

// Deprecated, yet still in the table so that old command lines parse; hidden() only keeps it out
// of the help. It fills Commands::Signoff, a different type from LiveCommands::Signoff, which
// belongs to the replacement and adds an optional message.
inline constexpr auto signoff =
    args::record<Commands::Signoff>("signoff")
        .about("Deprecated: use `live signoff` instead")
        .hidden()
        .fields(args::positional(&Commands::Signoff::id, "id"),
                args::positional(&Commands::Signoff::has_psyche, "has_psyche"));

// Takes the same two positionals as `signoff` but fills its own record, so the variant still tells
// which command was typed.
inline constexpr auto stash =
    args::record<Commands::Stash>("stash")
        .about("Deprecated: use signoff instead")
        .hidden()
        .fields(args::positional(&Commands::Stash::id, "id"),
                args::positional(&Commands::Stash::has_psyche, "has_psyche"));

inline constexpr auto reply = args::record<Commands::Reply>("reply")
                                  .about("Deprecated: use `send --reply-to` instead")
                                  .hidden()
                                  .fields(args::positional(&Commands::Reply::sender, "sender"),
                                          args::positional(&Commands::Reply::my_id, "my_id"));

inline constexpr auto session_resume =
    args::record<Commands::SessionResume>("session-resume").about("Resume a session");

inline constexpr auto plugin_session_start =
    args::record<Commands::PluginSessionStart>("plugin-session-start")
        .about("Plugin SessionStart hook handler (env var injection + session-resume)");

// `live::table` means the namespace, not the variable being defined: lookup of a name before `::`
// ignores variables, so this schema does not hide the `live` grammar. A bare `vesk live` yields
// help because of arg_required_else_help(); otherwise the nested table builds the value for the
// command field.
inline constexpr auto live =
    args::record<Commands::Live>("live")
        .about("Live agent subcommands")
        .arg_required_else_help()
        .fields(args::subcommands(&Commands::Live::command, "command", live::table));

// An option takes no positional slot, so message_file can stand between them: `new-alarm a t x y`
// sets self_id to `a` and time_spec to `t`, and leaves `x y` to the trailing message. No conflict
// is declared between message and message_file, because the help gives an order of precedence
// instead: words, then file, then stdin. The code that acts on the record has to apply it.
inline constexpr auto new_alarm =
    args::record<Commands::NewAlarm>("new-alarm")
        .about(
            "Schedule a one-shot timed reminder (formerly the live-scoped timed-pulse "
            "subcommand; relocated under $VESK because the Self listener owns firing. See "
            "Phase 18.7)")
        .fields(args::positional(&Commands::NewAlarm::self_id, "self_id"),
                args::positional(&Commands::NewAlarm::time_spec, "time_spec"),
                args::option(&Commands::NewAlarm::message_file, "message_file")
                    .help("Optional path to a file whose contents are used as the alarm body. "
                          "Takes precedence over stdin when set. Positional message args still "
                          "win over both (MSYS-safe transports, D-14)"),
                args::positional(&Commands::NewAlarm::message, "message").trailing());

// `old` has no default on purpose of its help: the command cannot work out the version itself, and
// an invented one would roll the sentinel back to the wrong place.
inline constexpr auto version_remind =
    args::record<Commands::VersionRemind>("version-remind")
        .about(
            "DEPRECATED (hotfix-260517-6om): 'Remind me later' AUQ option removed in v1.10.12 "
            "due to infinite-loop risk (sentinel rollback → next Stop fires immediately → "
            "loop). Subcommand retained for any in-flight invocations from older block "
            "payloads; do NOT advertise. Future cleanup: full removal in a later milestone")
        .hidden()
        .fields(args::positional(&Commands::VersionRemind::old, "old")
                    .help("The previous version to roll the sentinel back to (e.g. `1.10.9`). "
                          "MUST match the `old` value from the <quor-version-changelog> block "
                          "Claude received — the subcommand has no way to infer it otherwise"));

// The hook's data arrives as JSON on stdin, so there is nothing for the parser to declare. The
// other stdin hook handlers below follow the same pattern.
inline constexpr auto hook_subagent_start =
    args::record<Commands::HookSubagentStart>("hook-subagent-start")
        .about("Hidden: SubagentStart hook handler (reads stdin JSON)")
        .hidden();

inline constexpr auto hook_subagent_stop =
    args::record<Commands::HookSubagentStop>("hook-subagent-stop")
        .about("Hidden: SubagentStop hook handler (reads stdin JSON)")
        .hidden();

inline constexpr auto list_working =
    args::record<Commands::ListWorking>("list-working")
        .about("List active working perches")
        .fields(args::positional(&Commands::ListWorking::self_id, "self_id"));

// The order of these positionals is a contract with whatever spawns the loop. `_psyche-wrapper a
// 60 1 s` sets self_id `a`, period 60, gen 1 and session_name `s`, and pulse_psyche falls back to
// `0`; a fifth word `1` turns the gate on. Only the last slot can be left out, since dropping an
// earlier word would shift the rest. Put a new argument at the end, with a default, so that
// existing callers still parse.
inline constexpr auto psyche_wrapper =
    args::record<Commands::PsycheWrapper>("_psyche-wrapper")
        .about("Hidden: Psyche wrapper loop (spawned by live start)")
        .hidden()
        .fields(args::positional(&Commands::PsycheWrapper::self_id, "self_id"),
                args::positional(&Commands::PsycheWrapper::period, "period"),
                args::positional(&Commands::PsycheWrapper::gen, "gen"),
                args::positional(&Commands::PsycheWrapper::session_name, "session_name"),
                args::positional(&Commands::PsycheWrapper::pulse_psyche, "pulse_psyche")
                    .default_value("0")
                    .help("260523-648: pulse-psyche gate passed as positional `\"1\"`/`\"0\"`. "
                          "Parsed via `arg == \"1\"` inside the dispatch arm. Trailing slot per "
                          "argv ordering `[wrapper, id, period, gen, session_name, "
                          "pulse_psyche]`"));

/// `_spine-wrapper` and `_touch-wrapper` take the same two ids.
template <class Wrapper>
constexpr auto wrapper_loop(std::string_view name, std::string_view about) {
  // Callers must name Wrapper, as it cannot be deduced from two strings; a record fits if it has
  // spine_id and touch_id members. Pass string literals: the schemas live as long as the program,
  // and literals outlast whatever views they keep.
  return args::record<Wrapper>(name).about(about).hidden().fields(
      args::positional(&Wrapper::spine_id, "spine_id"),
      args::positional(&Wrapper::touch_id, "touch_id"));
}

inline constexpr auto spine_wrapper = wrapper_loop<Commands::SpineWrapper>(
    "_spine-wrapper", "Hidden: Spine wrapper loop (spawned by boot-spine)");

// The ids come in the same order as for `_spine-wrapper`: `_touch-wrapper s t` sets spine_id to
// `s` and touch_id to `t`.
inline constexpr auto touch_wrapper = wrapper_loop<Commands::TouchWrapper>(
    "_touch-wrapper", "Hidden: Touch health-check loop (spawned by Spine wrapper)");

inline constexpr auto hook_check = args::record<Commands::HookCheck>("hook-check")
                                       .about("Hidden: PreToolUse hook handler (reads stdin JSON)")
                                       .hidden();

inline constexpr auto hook_idle =
    args::record<Commands::HookIdle>("hook-idle")
        .about("Hidden: Notification|idle_prompt hook handler (reads stdin JSON)")
        .hidden();

inline constexpr auto hook_prompt =
    args::record<Commands::HookPrompt>("hook-prompt")
        .about("Hidden: UserPromptSubmit hook handler (reads stdin JSON)")
        .hidden();

inline constexpr auto doctor =
    args::record<Commands::Doctor>("doctor")
        .about("Run diagnostic checks on vesk/quor health")
        .fields(args::option(&Commands::Doctor::fix, "fix")
                    .help("Auto-fix issues (clean stale perches, registry entries)"));

// Only the order of the positionals matters, not that the options are declared first:
// `_echo-commune u s p` sets session_uuid `u`, self_id `s` and psyche_id `p`, with or without
// `--force`. The schema merely records the two options. The guards that the help of force promises
// to keep have to be upheld where the record is acted on.
inline constexpr auto echo_commune =
    args::record<Commands::EchoCommune>("_echo-commune")
        .about(
            "Hidden: Echo commune handler (spawned by wrapper sentinel or Phase 29 trigger "
            "paths)")
        .hidden()
        .fields(args::option(&Commands::EchoCommune::force, "force")
                    .help("Phase 29 D12: bypass cadence + sentinel gates (wrapper-side check). "
                          "PRESERVES the `VESK_ECHO_COMMUNE` recursion guard and the "
                          "`--no-session-persistence` invariant unconditionally. Defaults to "
                          "false so the existing Stop-hook and cadence callers stay backward "
                          "compatible"),
                args::option(&Commands::EchoCommune::forward_to_self, "forward_to_self")
                    .help("Phase 29 D8: when true, the subprocess dual-dispatches the `<EVENT "
                          "type=\"echo_commune\" ...>` envelope to Self's inbox in addition to "
                          "the existing Psyche-bundle delivery. Defaults to false so cadence + "
                          "Stop-hook fires stay Psyche-only"),
                args::positional(&Commands::EchoCommune::session_uuid, "session_uuid"),
                args::positional(&Commands::EchoCommune::self_id, "self_id"),
                args::positional(&Commands::EchoCommune::psyche_id, "psyche_id"));

/// One schema per alternative of `Commands::Variant`, whose order the table follows.
inline constexpr args::Table<
    Commands, setup, poll, send, ring, list, whoami, stop, cleanup_session, gsd_setup, reboot,
    signoff, stash, reply, session_resume, plugin_session_start, live, new_alarm, version_remind,
    hook_subagent_start, hook_subagent_stop, list_working, psyche_wrapper, spine_wrapper,
    touch_wrapper, hook_check, hook_idle, hook_prompt, doctor, echo_commune>
    table{};

}  // namespace vesk::cli::inline VESK_ABI::grammar::top_level

// Making and finding a record of the set is compiled once, in records.cpp.
extern template struct vesk::args::Alternatives<vesk::cli::Commands::Variant>;

namespace vesk::cli::inline VESK_ABI {

// The command is taken by value and the result returned, so a caller has to use the return value.
// commands and index must come from the same table, because the index describes the entries of
// that table.
constexpr args::Command Commands::add_commands(args::Command parent) {
  return parent.subcommands(grammar::top_level::table.commands, grammar::top_level::table.index);
}

}  // namespace vesk::cli::inline VESK_ABI
