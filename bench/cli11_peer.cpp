/*
 * Builds a CLI11 grammar whose options write into plain record structs, parses a vector with it
 * and hands back the record of the command that was given. A Grammar holds the records, the
 * subcommand pointers and the app; declare() ties the three together. parse() feeds it the
 * reversed words, given() finds the position of the parsed subcommand, and record() or
 * live_record() turns that position into a value. The pointer arrays and the switch cases must
 * therefore keep the same order. A new Grammar is built on every call, so no parse sees values
 * left by an earlier one.
 */
#include "cli11_peer.hpp"

#include <CLI/CLI.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>

#include <vesk/cli/version.hpp>

namespace vesk::bench::cli11_peer {

namespace {

using top = cli::Commands;
using live = cli::LiveCommands;

// Passed to the root app as its description, which CLI11 prints in the root's help.
constexpr const char* kAbout = "Redeved vesk messaging for Claude Code";

// The variables the options write into: one record per command, as an application using CLI11
// would keep them.
struct Values {
  // The options keep references to these fields, so a Values object has to stay at one address
  // from declare() until the app is gone. Commands without arguments, such as `whoami`, have no
  // field here; record() makes their empty records on the spot.
  top::Setup setup;
  top::Poll poll;
  top::Send send;
  top::Ring ring;
  top::List list;
  top::Stop stop;
  top::CleanupSession cleanup_session;
  top::Reboot reboot;
  top::Signoff signoff;
  top::Stash stash;
  top::Reply reply;
  top::NewAlarm new_alarm;
  top::VersionRemind version_remind;
  top::ListWorking list_working;
  top::PsycheWrapper psyche_wrapper;
  top::SpineWrapper spine_wrapper;
  top::TouchWrapper touch_wrapper;
  top::Doctor doctor;
  top::EchoCommune echo_commune;
  // A nested group, because `stop`, `list` and `signoff` exist both at the root and under `live`,
  // with a separate record type for each.
  struct {
    live::Start start;
    live::Stop stop;
    live::List list;
    live::Commune commune;
    live::PulseWait pulse_wait;
    live::PsycheDownload psyche_download;
    live::ClearPsyche clear_psyche;
    live::SuppressDrift suppress_drift;
    live::Revive revive;
    live::BootSpine boot_spine;
    live::Signoff signoff;
    live::AmendSignoff amend_signoff;
    live::Fork fork;
    live::PickSpec pick_spec;
  } live;
};

// The subcommands in declaration order, to find the one that was given.
struct Subcommands {
  // A position in these arrays is the case number in record() or live_record(). A new subcommand
  // needs a larger size, an entry in declare() and a case at the same position. The compiler
  // refuses too many entries, but too few leave null pointers at the end, which given() would
  // dereference.
  std::array<CLI::App*, 29> top{};
  std::array<CLI::App*, 15> live{};
};

// Names without dashes declare positionals, and CLI11 fills those in the order of their add_option
// calls. Swapping two such lines changes the meaning of a command line even though the names stay
// the same.
void declare(CLI::App& app, Values& v, Subcommands& sub) {
  // CLI11 answers this flag, like its built-in help flag, by throwing. In parse() both therefore
  // end in the catch for CLI::Error, with no command set.
  app.set_version_flag("-V,--version", std::string(cli::version));
  // One is both the minimum and the maximum. The maximum matters too: once a command has been
  // taken, a later word that happens to be a command's name remains an argument, so `vesk send
  // list` has `list` as its target. It also means given() has at most one parsed entry to find.
  app.require_subcommand(1);

  auto* setup = app.add_subcommand("setup", "Register a perch (listener inbox)");
  setup->add_option("id", v.setup.id)->required();
  // default_val() converts the text and writes it to the bound field during declaration, before
  // any parsing. `vesk setup myid` thus leaves `listen` in mode, and a second word overwrites it.
  setup->add_option("mode", v.setup.mode)->default_val("listen");

  auto* poll = app.add_subcommand("poll", "Poll for incoming messages");
  poll->add_option("id", v.poll.id)->required();
  poll->add_option("mode", v.poll.mode)->default_val("listen");
  poll->add_flag("--setup", v.poll.setup);
  poll->add_flag("--live", v.poll.live);
  poll->add_flag("--psyche", v.poll.psyche);
  // The default is given as text and goes through the same conversion as a typed value, so an
  // absent `--timeout` and `--timeout 500` leave the same number in the field.
  poll->add_option("--timeout", v.poll.timeout, "TCP accept timeout in milliseconds (default: 500)")
      ->default_val("500");
  poll->add_option("--session-id", v.poll.session_id,
                   "Use this session ID instead of generating one (accepts Claude Code UUID)");
  // Without a default_val(), the field keeps whatever the record initialises it to when the option
  // is absent. `poll myid --timeout 30 --pulse-interval 5 --once` sets this to 5, timeout to 30
  // and the once flag, and mode stays `listen`.
  poll->add_option("--pulse-interval", v.poll.pulse_interval,
                   "Pulse interval in seconds. Emit PULSE_TRIGGER and exit after this many seconds "
                   "with no message");
  poll->add_flag("--once", v.poll.once,
                 "Exit after delivering one event (legacy one-shot mode for Bash fallback "
                 "callers). Default behavior is stream mode (long-running, one <EVENT> line per "
                 "delivery)");

  auto* send = app.add_subcommand("send", "Send a message to a target perch (fire-and-forget)");
  // An alias is a second name for the same CLI::App, so `deliver` and `send` both mark entry 2 of
  // the root array as parsed and need no case of their own.
  send->alias("deliver");
  send->add_option("target", v.send.target)->required();
  send->add_option("from", v.send.from);
  send->add_option("--reply-to", v.send.reply_to,
                   "Reply to a sender (formerly standalone reply command)");
  send->add_flag("--deferred", v.send.deferred,
                 "Deferred delivery: spool only, no TCP wake. Hooks deliver on natural cadence");

  auto* ring = app.add_subcommand("ring", "Send a message and wait for reply (alias: ask)");
  ring->alias("ask");
  ring->add_option("target", v.ring.target)->required();
  ring->add_option("from", v.ring.from);

  auto* list = app.add_subcommand(
      "list",
      "List active perches. Default emits one terse line per agent (TAG:id). Pass --verbose for "
      "the full info.json dump and pending counts. Use --all to include offline, --offline for "
      "offline-only, --here to filter by current repo (matched via info.json.project_history "
      "overlap)");
  // The pointer is kept because excludes() below needs the option itself. CLI11 records an
  // exclusion on both options, so one call is enough to refuse `--all --offline` in either order.
  auto* list_all =
      list->add_flag("--all", v.list.all, "Include offline perches alongside online ones");
  list->add_flag("--offline", v.list.offline,
                 "Show only offline perches (mutually exclusive with --all)")
      ->excludes(list_all);
  list->add_flag("--here", v.list.here,
                 "Filter perches by current-cwd repo-name overlap (project_history)");
  list->add_flag("--verbose", v.list.verbose,
                 "Show full per-agent info.json dump and pending count. Default emits one terse "
                 "`{TAG}:{id}` line per agent");

  auto* whoami =
      app.add_subcommand("whoami", "Identify which active perch belongs to this session");

  auto* stop = app.add_subcommand("stop", "Stop a perch or all perches");
  // The id is optional and not tied to `--all`: `vesk stop`, `vesk stop myid` and `vesk stop
  // --all` all parse, and the record shows which was given.
  stop->add_option("id", v.stop.id);
  stop->add_flag("--all", v.stop.all);

  auto* cleanup_session = app.add_subcommand("cleanup-session", "Clean up a session");
  cleanup_session->add_option("session_id", v.cleanup_session.session_id);

  // There is nothing to bind here; the pointer is kept for its place in sub.top, through which
  // record() recognises the command.
  auto* gsd_setup = app.add_subcommand("gsd-setup", "Set up GSD workflow");

  auto* reboot = app.add_subcommand("reboot", "Reboot an agent");
  reboot->add_option("id", v.reboot.id);

  auto* signoff = app.add_subcommand("signoff", "Deprecated: use `live signoff` instead");
  signoff->group("");
  signoff->add_option("id", v.signoff.id)->required();
  signoff->add_option("has_psyche", v.signoff.has_psyche);

  auto* stash = app.add_subcommand("stash", "Deprecated: use signoff instead");
  stash->group("");
  stash->add_option("id", v.stash.id)->required();
  stash->add_option("has_psyche", v.stash.has_psyche);

  auto* reply = app.add_subcommand("reply", "Deprecated: use `send --reply-to` instead");
  reply->group("");
  reply->add_option("sender", v.reply.sender)->required();
  reply->add_option("my_id", v.reply.my_id);

  auto* session_resume = app.add_subcommand("session-resume", "Resume a session");

  auto* plugin_session_start =
      app.add_subcommand("plugin-session-start",
                         "Plugin SessionStart hook handler (env var injection + session-resume)");

  // A second level of subcommands. A word such as `live fork` marks two apps as parsed, `live` in
  // the root array and `fork` in the live array, which is why the lookup takes two steps.
  auto* live = app.add_subcommand("live", "Live agent subcommands");
  // The requirement set on the root does not cover this level, so it is stated again: a bare
  // `live` is refused, and one subcommand is the limit.
  live->require_subcommand(1);
  {
    auto& l = v.live;
    auto* start = live->add_subcommand("start", "Start a live agent");
    start->add_option("id", l.start.id)->required();
    start->add_option("--period", l.start.period);
    start->add_flag("--pulse-psyche", l.start.pulse_psyche,
                    "260523-648: when set, routine cadence wakes (PULSE_TRIGGER) invoke the "
                    "Psyche LLM resume turn. When unset (default), cadence wakes fire only the "
                    "echo-commune gate");

    auto* stop_live = live->add_subcommand("stop", "Stop a live agent or all live agents");
    stop_live->add_option("id", l.stop.id);
    stop_live->add_flag("--all", l.stop.all);

    auto* list_live = live->add_subcommand(
        "list",
        "List live agents. Default emits one terse line per agent (TAG:id). Pass --verbose for "
        "the full info.json dump and pending counts. Use --all to include offline, --offline for "
        "offline-only, --here to filter by current repo");
    // This is a different option from the root command's `--all`, bound to the live record; the
    // exclusion has to be declared again for this pair.
    auto* all = list_live->add_flag("--all", l.list.all,
                                    "Include offline live agents alongside online ones");
    list_live
        ->add_flag("--offline", l.list.offline,
                   "Show only offline live agents (mutually exclusive with --all)")
        ->excludes(all);
    list_live->add_flag("--here", l.list.here,
                        "Filter live agents by current-cwd repo-name overlap (project_history)");
    list_live->add_flag("--verbose", l.list.verbose,
                        "Show full per-agent info.json dump and pending count. Default emits one "
                        "terse `{TAG}:{id}` line per agent");

    auto* commune =
        live->add_subcommand("commune", "Send a communal update (reads message body from stdin)");
    commune->add_option("self_id", l.commune.self_id);

    auto* pulse_wait = live->add_subcommand("pulse-wait", "Wait for a pulse");
    pulse_wait->add_option("seconds", l.pulse_wait.seconds)->required();

    // No arguments, hence no field in Values; live_record() returns an empty ListPsyches for it.
    auto* list_psyches = live->add_subcommand("list-psyches", "List psyche processes");

    auto* psyche_download = live->add_subcommand("psyche-download", "Download psyche state");
    psyche_download->add_option("self_id", l.psyche_download.self_id);

    auto* clear_psyche = live->add_subcommand("clear-psyche", "Clear psyche state");
    clear_psyche->add_option("self_id", l.clear_psyche.self_id);

    auto* suppress_drift = live->add_subcommand(
        "suppress-drift",
        "Write a per-(self_id, project) drift suppression marker so future psyche-download "
        "invocations skip the same-project drift directive (D-09 \"Don't ask again\" option)");
    // Both words are required and told apart by position alone: `suppress-drift selfid project`
    // puts `selfid` in self_id and `project` in project.
    suppress_drift->add_option("self_id", l.suppress_drift.self_id)->required();
    suppress_drift->add_option("project", l.suppress_drift.project)->required();

    auto* revive = live->add_subcommand("revive", "Revive a live agent");
    revive->add_option("id", l.revive.id)->required();
    revive->add_option("--period", l.revive.period);
    revive->add_flag("--pulse-psyche", l.revive.pulse_psyche,
                     "260523-648: see LiveCommands::Start");

    auto* boot_spine = live->add_subcommand("boot-spine", "Start the Spine supervisor");
    boot_spine->add_option("id", l.boot_spine.id)->required();

    auto* signoff_live = live->add_subcommand("signoff", "Graceful signoff with INIT_SIGNOFF");
    signoff_live->add_option("id", l.signoff.id)->required();
    signoff_live->add_option("has_psyche", l.signoff.has_psyche);
    // One option with two spellings, so `-m bye` and `--message bye` write the same field. In
    // `live signoff myid yes -m bye` the two plain words go to id and has_psyche.
    signoff_live->add_option("-m,--message", l.signoff.message,
                             "Optional final commune message bundled with signoff");

    auto* amend_signoff = live->add_subcommand(
        "amend-signoff", "Amend Psyche context after signoff with additional notes");
    // Declared ahead of the message so that it takes the first word. For `amend-signoff doyle w1
    // w2`, self_id is `doyle` and the trailing list holds `w1` and `w2`.
    amend_signoff->add_option("self_id", l.amend_signoff.self_id)->required();
    amend_signoff->add_option("message", l.amend_signoff.message);

    auto* fork = live->add_subcommand(
        "fork",
        "Fork an existing live agent's psyche state to a new ID and start it. Copies {src}.md and "
        "{src}-memformat.xml from psyche_dir, then runs `live start <new_id>`. Both ids are "
        "validated against id_validate regex");
    // `live fork src new --period 30` gives src = `src`, new_id = `new` and period = 30. The
    // conditions in the two help texts are not tested by the parse; any words are accepted here.
    fork->add_option("src", l.fork.src,
                     "Source agent ID — must have an existing context file in psyches/tracked/")
        ->required();
    fork->add_option("new_id", l.fork.new_id,
                     "New agent ID — must not already have an eskery perch")
        ->required();
    fork->add_option("--period", l.fork.period);
    fork->add_flag("--pulse-psyche", l.fork.pulse_psyche, "260523-648: see LiveCommands::Start");

    auto* pick_spec = live->add_subcommand(
        "pick-spec",
        "Build an AskUserQuestion-ready JSON spec for /quor:live no-arg picker. Without "
        "--resolve, emits an `auto`/`pick`/`prompt-new` spec based on project-local repo "
        "history. With --resolve <name>, emits a `resolve` spec describing cross-repo collision "
        "state for that name");
    pick_spec->add_option("--resolve", l.pick_spec.resolve,
                          "Resolve a user-typed agent name against project + eskery state. When "
                          "set, output kind is \"resolve\" instead of auto/pick/prompt-new");

    // The order here must be that of the cases in live_record(): start is 0, list_psyches 5,
    // pick_spec 14. The elements share one pointer type, so a swapped pair still compiles and
    // would return the wrong command's record.
    sub.live = {start,        stop_live,       list_live,     commune,        pulse_wait,
                list_psyches, psyche_download, clear_psyche,  suppress_drift, revive,
                boot_spine,   signoff_live,    amend_signoff, fork,           pick_spec};
  }

  auto* new_alarm = app.add_subcommand(
      "new-alarm",
      "Schedule a one-shot timed reminder (formerly the live-scoped timed-pulse subcommand; "
      "relocated under $VESK because the Self listener owns firing. See Phase 18.7)");
  new_alarm->add_option("self_id", v.new_alarm.self_id)->required();
  new_alarm->add_option("time_spec", v.new_alarm.time_spec)->required();
  // The precedence told in the help text is not applied while parsing: a file and message words
  // may both be given, and both fields are filled for the caller to choose from.
  new_alarm->add_option("--message-file", v.new_alarm.message_file,
                        "Optional path to a file whose contents are used as the alarm body. Takes "
                        "precedence over stdin when set. Positional message args still win over "
                        "both (MSYS-safe transports, D-14)");
  // This list takes the words left over, so it comes after the two required positionals.
  // `new-alarm selfid 10m --message-file note.txt wake up` gives self_id = `selfid`, time_spec =
  // `10m`, message_file = `note.txt` and the message `wake`, `up`.
  new_alarm->add_option("message", v.new_alarm.message);

  auto* version_remind = app.add_subcommand(
      "version-remind",
      "DEPRECATED (hotfix-260517-6om): 'Remind me later' AUQ option removed in v1.10.12 due to "
      "infinite-loop risk (sentinel rollback → next Stop fires immediately → loop). Subcommand "
      "retained for any in-flight invocations from older block payloads; do NOT advertise. Future "
      "cleanup: full removal in a later milestone");
  version_remind->group("");
  version_remind
      ->add_option("old", v.version_remind.old,
                   "The previous version to roll the sentinel back to (e.g. `1.10.9`). MUST match "
                   "the `old` value from the <quor-version-changelog> block Claude received — the "
                   "subcommand has no way to infer it otherwise")
      ->required();

  auto* hook_subagent_start = app.add_subcommand(
      "hook-subagent-start", "Hidden: SubagentStart hook handler (reads stdin JSON)");
  hook_subagent_start->group("");
  auto* hook_subagent_stop = app.add_subcommand(
      "hook-subagent-stop", "Hidden: SubagentStop hook handler (reads stdin JSON)");
  hook_subagent_stop->group("");

  auto* list_working = app.add_subcommand("list-working", "List active working perches");
  list_working->add_option("self_id", v.list_working.self_id);

  auto* psyche_wrapper =
      app.add_subcommand("_psyche-wrapper", "Hidden: Psyche wrapper loop (spawned by live start)");
  psyche_wrapper->group("");
  // Five positionals in a fixed order, the first four required. `_psyche-wrapper selfid 60 3
  // session 1` sets period to 60, gen to 3, session_name to `session` and pulse_psyche from `1`;
  // without the last word pulse_psyche keeps its default, `0`.
  psyche_wrapper->add_option("self_id", v.psyche_wrapper.self_id)->required();
  psyche_wrapper->add_option("period", v.psyche_wrapper.period)->required();
  psyche_wrapper->add_option("gen", v.psyche_wrapper.gen)->required();
  psyche_wrapper->add_option("session_name", v.psyche_wrapper.session_name)->required();
  psyche_wrapper
      ->add_option("pulse_psyche", v.psyche_wrapper.pulse_psyche,
                   "260523-648: pulse-psyche gate passed as positional `\"1\"`/`\"0\"`. Parsed "
                   "via `arg == \"1\"` inside the dispatch arm. Trailing slot per argv ordering "
                   "`[wrapper, id, period, gen, session_name, pulse_psyche]`")
      ->default_val("0");

  auto* spine_wrapper =
      app.add_subcommand("_spine-wrapper", "Hidden: Spine wrapper loop (spawned by boot-spine)");
  spine_wrapper->group("");
  // Spine first, touch second, as in `_touch-wrapper` below: for both commands the words `spine
  // touch` fill spine_id and touch_id in that order.
  spine_wrapper->add_option("spine_id", v.spine_wrapper.spine_id)->required();
  spine_wrapper->add_option("touch_id", v.spine_wrapper.touch_id)->required();

  auto* touch_wrapper = app.add_subcommand(
      "_touch-wrapper", "Hidden: Touch health-check loop (spawned by Spine wrapper)");
  touch_wrapper->group("");
  touch_wrapper->add_option("spine_id", v.touch_wrapper.spine_id)->required();
  touch_wrapper->add_option("touch_id", v.touch_wrapper.touch_id)->required();

  auto* hook_check =
      app.add_subcommand("hook-check", "Hidden: PreToolUse hook handler (reads stdin JSON)");
  hook_check->group("");
  auto* hook_idle = app.add_subcommand(
      "hook-idle", "Hidden: Notification|idle_prompt hook handler (reads stdin JSON)");
  hook_idle->group("");
  auto* hook_prompt =
      app.add_subcommand("hook-prompt", "Hidden: UserPromptSubmit hook handler (reads stdin JSON)");
  hook_prompt->group("");

  auto* doctor = app.add_subcommand("doctor", "Run diagnostic checks on vesk/quor health");
  doctor->add_flag("--fix", v.doctor.fix,
                   "Auto-fix issues (clean stale perches, registry entries)");

  auto* echo_commune = app.add_subcommand(
      "_echo-commune",
      "Hidden: Echo commune handler (spawned by wrapper sentinel or Phase 29 trigger paths)");
  echo_commune->group("");
  // A flag does not consume the word after it. In `_echo-commune --force --forward-to-self uuid
  // selfid psyche` the three plain words are therefore all left for the positionals below, and
  // session_uuid becomes `uuid`.
  echo_commune->add_flag(
      "--force", v.echo_commune.force,
      "Phase 29 D12: bypass cadence + sentinel gates (wrapper-side check). PRESERVES the "
      "`VESK_ECHO_COMMUNE` recursion guard and the `--no-session-persistence` invariant "
      "unconditionally. Defaults to false so the existing Stop-hook and cadence callers stay "
      "backward compatible");
  echo_commune->add_flag(
      "--forward-to-self", v.echo_commune.forward_to_self,
      "Phase 29 D8: when true, the subprocess dual-dispatches the `<EVENT "
      "type=\"echo_commune\" ...>` envelope to Self's inbox in addition to the existing "
      "Psyche-bundle delivery. Defaults to false so cadence + Stop-hook fires stay Psyche-only");
  echo_commune->add_option("session_uuid", v.echo_commune.session_uuid)->required();
  echo_commune->add_option("self_id", v.echo_commune.self_id)->required();
  echo_commune->add_option("psyche_id", v.echo_commune.psyche_id)->required();

  // Same rule as for sub.live: the order must follow the cases in record(), from setup at 0 to
  // echo_commune at 28. `live` has to be at 15, the case that goes on to the second array.
  sub.top = {setup,
             poll,
             send,
             ring,
             list,
             whoami,
             stop,
             cleanup_session,
             gsd_setup,
             reboot,
             signoff,
             stash,
             reply,
             session_resume,
             plugin_session_start,
             live,
             new_alarm,
             version_remind,
             hook_subagent_start,
             hook_subagent_stop,
             list_working,
             psyche_wrapper,
             spine_wrapper,
             touch_wrapper,
             hook_check,
             hook_idle,
             hook_prompt,
             doctor,
             echo_commune};
}

// A fresh declaration and the variables it writes into; the app, which points into them, is
// destroyed first.
struct Grammar {
  // Members are constructed in this order, so the records and the pointer arrays exist before the
  // app, and declare() runs once all three do. Since the app refers to `values` of this very
  // object, a Grammar is used where it was built and not copied or moved.
  Values values;
  Subcommands sub;
  CLI::App app{kAbout, "vesk"};
  Grammar() { declare(app, values, sub); }
};

// The index of the subcommand that was given, or `size` when none was.
template <std::size_t N>
std::size_t given(const std::array<CLI::App*, N>& subcommands) {
  // The bound is tested before the pointer is read, so the search ends cleanly at N. For `vesk
  // poll myid`, setup is not parsed and poll is, which gives 1; with no match in the root array
  // the result is 29, which no case carries.
  std::size_t i = 0;
  while (i < N && !subcommands[i]->parsed()) ++i;
  return i;
}

// Turns the position in sub.live into the matching alternative of LiveCommands. The record is
// moved out of `v`, so this can be used only once per parse; `live fork src new` arrives at case
// 13 and takes l.fork with it.
std::optional<cli::LiveCommands> live_record(Values& v, const Subcommands& sub) {
  auto& l = v.live;
  using L = cli::LiveCommands;
  switch (given(sub.live)) {
    case 0:
      return L{std::move(l.start)};
    case 1:
      return L{std::move(l.stop)};
    case 2:
      return L{std::move(l.list)};
    case 3:
      return L{std::move(l.commune)};
    case 4:
      return L{std::move(l.pulse_wait)};
    case 5:
      return L{live::ListPsyches{}};
    case 6:
      return L{std::move(l.psyche_download)};
    case 7:
      return L{std::move(l.clear_psyche)};
    case 8:
      return L{std::move(l.suppress_drift)};
    case 9:
      return L{std::move(l.revive)};
    case 10:
      return L{std::move(l.boot_spine)};
    case 11:
      return L{std::move(l.signoff)};
    case 12:
      return L{std::move(l.amend_signoff)};
    case 13:
      return L{std::move(l.fork)};
    case 14:
      return L{std::move(l.pick_spec)};
    // Reached when no live subcommand was parsed. CLI11 normally refuses that earlier because of
    // require_subcommand(1); the empty optional carries it to the caller instead of a made-up
    // record.
    default:
      return std::nullopt;
  }
}

// The same mapping for the root commands. Commands with arguments move their bound record out of
// `v`, those without get a fresh empty one, and `live` asks live_record() for the inner value
// first.
std::optional<cli::Commands> record(Values& v, const Subcommands& sub) {
  using C = cli::Commands;
  switch (given(sub.top)) {
    case 0:
      return C{std::move(v.setup)};
    case 1:
      return C{std::move(v.poll)};
    case 2:
      return C{std::move(v.send)};
    case 3:
      return C{std::move(v.ring)};
    case 4:
      return C{std::move(v.list)};
    case 5:
      return C{top::Whoami{}};
    case 6:
      return C{std::move(v.stop)};
    case 7:
      return C{std::move(v.cleanup_session)};
    case 8:
      return C{top::GsdSetup{}};
    case 9:
      return C{std::move(v.reboot)};
    case 10:
      return C{std::move(v.signoff)};
    case 11:
      return C{std::move(v.stash)};
    case 12:
      return C{std::move(v.reply)};
    case 13:
      return C{top::SessionResume{}};
    case 14:
      return C{top::PluginSessionStart{}};
    case 15: {
      auto live = live_record(v, sub);
      // Tested before the dereference below; a `live` without a recognised subcommand then counts
      // as no command at all.
      if (!live) return std::nullopt;
      return C{top::Live{std::move(*live)}};
    }
    case 16:
      return C{std::move(v.new_alarm)};
    case 17:
      return C{std::move(v.version_remind)};
    case 18:
      return C{top::HookSubagentStart{}};
    case 19:
      return C{top::HookSubagentStop{}};
    case 20:
      return C{std::move(v.list_working)};
    case 21:
      return C{std::move(v.psyche_wrapper)};
    case 22:
      return C{std::move(v.spine_wrapper)};
    case 23:
      return C{std::move(v.touch_wrapper)};
    case 24:
      return C{top::HookCheck{}};
    case 25:
      return C{top::HookIdle{}};
    case 26:
      return C{top::HookPrompt{}};
    case 27:
      return C{std::move(v.doctor)};
    case 28:
      return C{std::move(v.echo_commune)};
    // Position 29, meaning that no root command was parsed; parse() turns the empty optional into
    // the error `no command`.
    default:
      return std::nullopt;
  }
}

}  // namespace

std::vector<std::string> cli11_input(std::span<const std::string_view> argv) {
  std::vector<std::string> args;
  // Needed before the arithmetic below: size() is unsigned, so an empty span would make size() - 1
  // wrap round to a huge count.
  if (argv.empty()) return args;
  args.reserve(argv.size() - 1);
  // Runs from the last word down to index 1, leaving out the program name at 0. `vesk poll myid`
  // becomes `myid`, `poll`; CLI11 takes words from the back, so it still meets `poll` first. A
  // vector of just the program name gives an empty list.
  for (std::size_t i = argv.size() - 1; i > 0; --i) args.emplace_back(argv[i]);
  return args;
}

Outcome parse(std::span<const std::string_view> argv) {
  Outcome outcome;
  Grammar grammar;
  try {
    // Fills grammar.values on success and throws on refusal. Values may be partly written when it
    // throws, but both handlers return without reading them. This clause order matters as well:
    // ExtrasError derives from CLI::Error and must be caught first to get its own prefix.
    grammar.app.parse(cli11_input(argv));
  } catch (const CLI::ExtrasError& e) {
    // Named after the command it was met at, not after its kind.
    outcome.error = std::string("ExtrasError: ") + e.what();
    return outcome;
  } catch (const CLI::Error& e) {
    outcome.error = e.get_name() + ": " + e.what();
    return outcome;
  }
  // Only a parse that did not throw gets here. The record is moved into the outcome while the
  // grammar still exists, since its variables go away when this function returns.
  outcome.command = record(grammar.values, grammar.sub);
  if (!outcome.command) outcome.error = "no command";
  return outcome;
}

void declare_only() {
  // The constructor does the declaring and the destructor runs at the closing brace, so a timing
  // of this call takes in both the building and the tearing down of the grammar.
  const Grammar grammar;
}

std::string root_help() {
  // The temporary Grammar lives until the end of the full expression, and help() returns a string
  // of its own, so the text outlasts the app. Nothing has been parsed, so this is the help of the
  // root and not of a subcommand.
  return Grammar().app.help();
}

namespace {

// Walks the app tree depth first, adding a command before its subcommands, so `live` comes ahead
// of `live start`.
void list_declared(const CLI::App& app, const std::string& path, std::vector<Declared>& out) {
  Declared command{.path = path, .aliases = app.get_aliases(), .arguments = {}};
  // This includes the options CLI11 adds by itself, so `-h` and `--help` appear among the
  // arguments too.
  for (const CLI::Option* option : app.get_options()) {
    // Names come back from CLI11 without dashes or brackets, which are added here. An option gives
    // one entry per name: `-m,--message` yields `-m` and `--message`, while the positional id
    // yields `<id>`.
    if (option->get_positional()) command.arguments.push_back("<" + option->get_name(true) + ">");
    for (const std::string& name : option->get_snames()) command.arguments.push_back("-" + name);
    for (const std::string& name : option->get_lnames()) command.arguments.push_back("--" + name);
  }
  // `command` is moved from here on; the recursion below builds on the parameter `path`, which the
  // move does not touch.
  out.push_back(std::move(command));
  // Passing an empty filter picks the overload that returns the declared subcommands. The one
  // without arguments returns those that were parsed, which would be none here. The root's empty
  // path is tested so that its children are named `live` and not with a leading space.
  for (const CLI::App* sub : app.get_subcommands(std::function<bool(const CLI::App*)>{}))
    list_declared(*sub, path.empty() ? sub->get_name() : path + " " + sub->get_name(), out);
}

}  // namespace

std::vector<Declared> declared() {
  const Grammar grammar;
  std::vector<Declared> all;
  // Starts at the root with an empty path; the results hold strings of their own and remain valid
  // after the grammar is destroyed.
  list_declared(grammar.app, "", all);
  return all;
}

}  // namespace vesk::bench::cli11_peer
