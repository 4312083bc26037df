// The grammar as a user meets it: each argument vector after `vesk` and the record it yields,
// or the kind of error that refuses it.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cli_test_support.hpp"

namespace vesk::cli {
namespace {

using namespace std::string_view_literals;
using args::ErrorKind;
using test_support::outcome;
using test_support::parse;
using test_support::refused;

// Feeds a table of argument vectors through the parser and compares each result, turned into a
// single string, with the string its row expects. A record and a refusal share that string form,
// so a vector that moves from accepted to refused, or to another kind of error, shows up as a
// plain mismatch. The string constants hold renderings that several spellings of one command line
// must share. The rows are parsed independently, so their order carries no meaning. A separate
// test destroys the argument storage before it reads the record, which a table of string literals
// cannot do.
struct Row {
  // Holds views, not copies, so a row may name only text that outlives the table. The rows use
  // string literals, which last for the whole program; a view of a temporary string would dangle
  // once grammar_rows returns. The program name is left out because parse puts it in front, and an
  // empty list therefore means a bare `vesk`.
  std::vector<std::string_view> words;
  // Compared character by character, so field order, spacing, quotes and the None/Some forms are
  // all part of the expectation.
  std::string want;  ///< a rendered record, or `refused(kind)`
};

// Makes the label that a failing row prints. Words are joined with single blanks and no quoting,
// so {"setup", "x", "push"} becomes `vesk setup x push` and an empty list becomes `vesk`. The
// label is for reading only: a word that is empty or contains a blank could not be told apart in
// it.
std::string joined(const std::vector<std::string_view>& words) {
  std::string out = "vesk";
  for (std::string_view w : words) {
    out += ' ';
    out += w;
  }
  return out;
}

// Only the id comes from the words here; mode "listen" and timeout 500 are what the grammar fills
// in when they are absent. Adjacent raw strings join without a separator, so the blank at the end
// of the first piece is needed to match the rendering.
const std::string kPollMinimal =
    R"(Poll { id: "x", mode: "listen", setup: false, live: false, psyche: false, timeout: 500, )"
    R"(session_id: None, pulse_interval: None, once: false })";
// Differs from kPollMinimal in `once` alone. The rows with --once before and after the id both
// expect it, which pins that a flag's place does not change the record.
const std::string kPollOnce =
    R"(Poll { id: "x", mode: "listen", setup: false, live: false, psyche: false, timeout: 500, )"
    R"(session_id: None, pulse_interval: None, once: true })";
// Expected for `--period 5` before the id, `--period 5` after it, and the joined form
// `--period=5`.
const std::string kStartPeriod5 =
    R"(Live { command: Start { id: "w", period: Some(5), pulse_psyche: false } })";
// Five spellings must give this text: `-m word`, `-mword`, `-m=word`, `--message word`, and `-m
// word` ahead of the id. In the `-m=word` form the equals sign is a separator, so the message is
// "word" and not "=word".
const std::string kSignoffWord =
    R"(Live { command: Signoff { id: "me", has_psyche: None, message: Some("word") } })";
// Shared by rows that put --force before, between and after the three positionals. The positionals
// must still fill session_uuid, self_id and psyche_id in that order, whatever place the flag
// takes.
const std::string kEchoForce =
    R"(EchoCommune { force: true, forward_to_self: false, session_uuid: "u", self_id: "s", )"
    R"(psyche_id: "p" })";
// The counterpart for --forward-to-self, with the two booleans swapped, so a mix-up of the two
// flags would fail both sets of rows.
const std::string kEchoForward =
    R"(EchoCommune { force: false, forward_to_self: true, session_uuid: "u", self_id: "s", )"
    R"(psyche_id: "p" })";

// Builds the table afresh on each call, after the string constants above are initialized, since it
// runs from a test body. A new command or argument needs rows for its shortest valid form, for its
// defaults, and for each way it can be refused. Bytes that are not UTF-8 are judged by the field
// they land in: "\xff" is refused as a setup id but accepted as the value of --message-file, where
// it is rendered as an escape.
std::vector<Row> grammar_rows() {
  // A required positional was not given, as in `new-alarm me`, which has the first of its two
  // required words but not the second.
  const auto missing = refused(ErrorKind::missing_required_argument);
  // Covers more than undeclared options: a positional beyond the last one a command takes gets
  // this kind too, as `extra` does in `setup x push extra`. A hyphenated word where a positional
  // is expected is read as an option, so `live pulse-wait -5` lands here, while `live start w
  // --period -5` is a bad value because --period takes the next word.
  const auto unknown = refused(ErrorKind::unknown_argument);
  // A value was given but does not convert. The limits are tested on both sides: timeout accepts
  // 18446744073709551615 and refuses 18446744073709551616, while gen stops at 4294967295 and
  // refuses 4294967296. An empty value, as in `--timeout=`, counts as given and so belongs here
  // rather than under a missing value.
  const auto invalid = refused(ErrorKind::value_validation);
  // The pair --all and --offline, in `list` and `live list`, tried in both orders so that the
  // check cannot depend on which flag comes first. Having --all beside an id is no conflict: `stop
  // x --all` yields a record with both set.
  const auto conflict = refused(ErrorKind::argument_conflict);
  // An option that takes a value stands last, with no word after it and no equals sign, as in
  // `poll x --timeout`.
  const auto no_value = refused(ErrorKind::missing_value);
  // A flag was handed a value through an equals sign, as in `list --all=x`.
  const auto flag_value = refused(ErrorKind::too_many_values);
  // Names must match exactly: `Setup` differs in case, and `set` and `se` are not completed to
  // `setup`. A name is also looked up only at its own level, so `pulse-wait 120` is refused at the
  // root although `live pulse-wait 120` is valid.
  const auto bad_subcommand = refused(ErrorKind::invalid_subcommand);
  // The message lists of new-alarm and amend-signoff change how later words are read. Before the
  // first message word options still count, so `me 5m --message-file p hi` sets the file and
  // leaves ["hi"]. From that first word on everything is kept as it stands: `me 5m word
  // --message-file p` gives three message words and no file, and even `--` is kept. Elsewhere `--`
  // ends the options and is dropped, so `stop -- --all` makes "--all" the id. In `new-alarm me 5m
  // -m` no message word has come yet, so -m is refused as an option.
  return {
      // The root.
      {{}, refused(ErrorKind::help_on_missing_arguments)},
      {{"foobar"}, bad_subcommand},
      {{"Setup"}, bad_subcommand},
      {{"set"}, bad_subcommand},
      {{"se"}, bad_subcommand},
      {{"--version"}, refused(ErrorKind::version_shown)},
      {{"-V"}, refused(ErrorKind::version_shown)},
      {{"send", "--version"}, unknown},
      {{"live", "-V"}, unknown},
      {{"-x"}, unknown},
      {{"--help"}, refused(ErrorKind::help_shown)},
      {{"help", "send"}, refused(ErrorKind::help_shown)},
      {{"help", "live", "start"}, refused(ErrorKind::help_shown)},
      {{"help", "nope"}, bad_subcommand},

      // setup
      {{"setup", "x"}, R"(Setup { id: "x", mode: "listen" })"},
      {{"setup", "x", "push"}, R"(Setup { id: "x", mode: "push" })"},
      {{"setup"}, missing},
      {{"setup", "x", "push", "extra"}, unknown},
      {{"setup", "\xff"sv}, refused(ErrorKind::invalid_utf8)},
      {{"setup", "--", "-x"}, R"(Setup { id: "-x", mode: "listen" })"},

      // poll
      {{"poll", "x"}, kPollMinimal},
      {{"poll", "x", "push", "--setup", "--live", "--psyche", "--timeout", "250", "--session-id",
        "abc", "--pulse-interval", "30", "--once"},
       R"(Poll { id: "x", mode: "push", setup: true, live: true, psyche: true, timeout: 250, )"
       R"(session_id: Some("abc"), pulse_interval: Some(30), once: true })"},
      {{"poll", "x", "--session-id", "4f1c-uuid"},
       R"(Poll { id: "x", mode: "listen", setup: false, live: false, psyche: false, timeout: 500, )"
       R"(session_id: Some("4f1c-uuid"), pulse_interval: None, once: false })"},
      {{"poll", "x", "--timeout", "600"},
       R"(Poll { id: "x", mode: "listen", setup: false, live: false, psyche: false, timeout: 600, )"
       R"(session_id: None, pulse_interval: None, once: false })"},
      {{"poll", "x", "--pulse-interval", "0"},
       R"(Poll { id: "x", mode: "listen", setup: false, live: false, psyche: false, timeout: 500, )"
       R"(session_id: None, pulse_interval: Some(0), once: false })"},
      {{"poll", "x", "--timeout", "18446744073709551615"},
       R"(Poll { id: "x", mode: "listen", setup: false, live: false, psyche: false, )"
       R"(timeout: 18446744073709551615, session_id: None, pulse_interval: None, once: false })"},
      {{"poll", "x", "--timeout", "18446744073709551616"}, invalid},
      {{"poll", "x", "--timeout", "soon"}, invalid},
      {{"poll", "x", "--timeout="}, invalid},
      {{"poll", "x", "--pulse-interval", "1m"}, invalid},
      {{"poll", "x", "--timeout"}, no_value},
      {{"poll", "--once", "x"}, kPollOnce},
      {{"poll", "x", "--once"}, kPollOnce},
      {{"poll", "x", "--once", "--once"}, refused(ErrorKind::repeated_argument)},
      {{"poll"}, missing},

      // send and its alias, ring and its alias, the old reply
      {{"send", "target", "from"},
       R"(Send { target: "target", from: Some("from"), reply_to: None, deferred: false })"},
      {{"deliver", "target", "from"},
       R"(Send { target: "target", from: Some("from"), reply_to: None, deferred: false })"},
      {{"send", "t", "--reply-to", "myid"},
       R"(Send { target: "t", from: None, reply_to: Some("myid"), deferred: false })"},
      {{"send", "t", "f", "--deferred"},
       R"(Send { target: "t", from: Some("f"), reply_to: None, deferred: true })"},
      {{"send", "t", "--reply-to"}, no_value},
      {{"send"}, missing},
      {{"ring", "t", "f"}, R"(Ring { target: "t", from: Some("f") })"},
      {{"ask", "t"}, R"(Ring { target: "t", from: None })"},
      {{"ring", "t", "--deferred"}, unknown},
      {{"ring", "t", "--reply-to", "myid"}, unknown},
      {{"ring"}, missing},
      {{"reply", "s"}, R"(Reply { sender: "s", my_id: None })"},
      {{"reply", "s", "me"}, R"(Reply { sender: "s", my_id: Some("me") })"},
      {{"reply"}, missing},

      // list
      {{"list"}, "List { all: false, offline: false, here: false, verbose: false }"},
      {{"list", "--all"}, "List { all: true, offline: false, here: false, verbose: false }"},
      {{"list", "--offline", "--here", "--verbose"},
       "List { all: false, offline: true, here: true, verbose: true }"},
      {{"list", "--all", "--offline"}, conflict},
      {{"list", "--offline", "--all"}, conflict},
      {{"list", "--all=x"}, flag_value},

      // commands without arguments
      {{"whoami"}, "Whoami"},
      {{"whoami", "extra"}, unknown},
      {{"gsd-setup"}, "GsdSetup"},
      {{"gsd-setup", "extra"}, unknown},
      {{"session-resume"}, "SessionResume"},
      {{"session-resume", "extra"}, unknown},
      {{"plugin-session-start"}, "PluginSessionStart"},
      {{"plugin-session-start", "extra"}, unknown},
      {{"hook-subagent-start"}, "HookSubagentStart"},
      {{"hook-subagent-start", "extra"}, unknown},
      {{"hook-subagent-stop"}, "HookSubagentStop"},
      {{"hook-subagent-stop", "extra"}, unknown},
      {{"hook-check"}, "HookCheck"},
      {{"hook-check", "extra"}, unknown},
      {{"hook-idle"}, "HookIdle"},
      {{"hook-idle", "extra"}, unknown},
      {{"hook-prompt"}, "HookPrompt"},
      {{"hook-prompt", "--all"}, unknown},

      // stop, list-working, doctor, cleanup-session, reboot
      {{"stop"}, "Stop { id: None, all: false }"},
      {{"stop", "x"}, R"(Stop { id: Some("x"), all: false })"},
      {{"stop", "--all"}, "Stop { id: None, all: true }"},
      {{"stop", "x", "--all"}, R"(Stop { id: Some("x"), all: true })"},
      {{"stop", "--", "--all"}, R"(Stop { id: Some("--all"), all: false })"},
      {{"list-working"}, "ListWorking { self_id: None }"},
      {{"list-working", "me"}, R"(ListWorking { self_id: Some("me") })"},
      {{"doctor"}, "Doctor { fix: false }"},
      {{"doctor", "--fix"}, "Doctor { fix: true }"},
      {{"cleanup-session"}, "CleanupSession { session_id: None }"},
      {{"cleanup-session", "s1"}, R"(CleanupSession { session_id: Some("s1") })"},
      {{"reboot"}, "Reboot { id: None }"},
      {{"reboot", "x"}, R"(Reboot { id: Some("x") })"},

      // the deprecated signoff and stash
      {{"signoff", "x"}, R"(Signoff { id: "x", has_psyche: None })"},
      {{"signoff", "x", "true"}, R"(Signoff { id: "x", has_psyche: Some("true") })"},
      {{"signoff"}, missing},
      {{"stash", "x"}, R"(Stash { id: "x", has_psyche: None })"},
      {{"stash", "x", "false"}, R"(Stash { id: "x", has_psyche: Some("false") })"},
      {{"stash"}, missing},

      // new-alarm: a trailing message list
      {{"new-alarm", "me", "5m", "buy", "more", "milk"},
       R"(NewAlarm { self_id: "me", time_spec: "5m", message_file: None, )"
       R"(message: ["buy", "more", "milk"] })"},
      {{"new-alarm", "me", "5m"},
       R"(NewAlarm { self_id: "me", time_spec: "5m", message_file: None, message: [] })"},
      {{"new-alarm", "--message-file", "p", "me", "5m"},
       R"(NewAlarm { self_id: "me", time_spec: "5m", message_file: Some("p"), message: [] })"},
      {{"new-alarm", "me", "5m", "--message-file", "p", "hi"},
       R"(NewAlarm { self_id: "me", time_spec: "5m", message_file: Some("p"), message: ["hi"] })"},
      {{"new-alarm", "me", "5m", "word", "--message-file", "p"},
       R"(NewAlarm { self_id: "me", time_spec: "5m", message_file: None, )"
       R"(message: ["word", "--message-file", "p"] })"},
      {{"new-alarm", "me", "5m", "a", "--", "-m", "--all"},
       R"(NewAlarm { self_id: "me", time_spec: "5m", message_file: None, )"
       R"(message: ["a", "--", "-m", "--all"] })"},
      {{"new-alarm", "me", "5m", "--message-file", "\xff"sv},
       R"(NewAlarm { self_id: "me", time_spec: "5m", message_file: Some("\xff"), message: [] })"},
      {{"new-alarm", "me", "5m", "--message-file"}, no_value},
      {{"new-alarm", "me", "5m", "-m"}, unknown},
      {{"new-alarm", "me"}, missing},

      // version-remind
      {{"version-remind", "1.10.9"}, R"(VersionRemind { old: "1.10.9" })"},
      {{"version-remind"}, missing},
      {{"version-remind", "1.10.9", "1.10.8"}, unknown},

      // the wrappers
      {{"_psyche-wrapper", "me", "600", "3", "sess"},
       R"(PsycheWrapper { self_id: "me", period: 600, gen: 3, session_name: "sess", )"
       R"(pulse_psyche: "0" })"},
      {{"_psyche-wrapper", "me", "600", "3", "sess", "1"},
       R"(PsycheWrapper { self_id: "me", period: 600, gen: 3, session_name: "sess", )"
       R"(pulse_psyche: "1" })"},
      {{"_psyche-wrapper", "me", "600", "4294967295", "sess"},
       R"(PsycheWrapper { self_id: "me", period: 600, gen: 4294967295, session_name: "sess", )"
       R"(pulse_psyche: "0" })"},
      {{"_psyche-wrapper", "me", "600", "4294967296", "sess"}, invalid},
      {{"_psyche-wrapper", "me", "ten", "3", "sess"}, invalid},
      {{"_psyche-wrapper", "me", "600", "x", "sess"}, invalid},
      {{"_psyche-wrapper", "me", "600", "3", "sess", "1", "more"}, unknown},
      {{"_psyche-wrapper", "me", "600", "3"}, missing},
      {{"_spine-wrapper", "sp", "to"}, R"(SpineWrapper { spine_id: "sp", touch_id: "to" })"},
      {{"_spine-wrapper", "sp"}, missing},
      {{"_spine-wrapper", "sp", "to", "more"}, unknown},
      {{"_touch-wrapper", "sp", "to"}, R"(TouchWrapper { spine_id: "sp", touch_id: "to" })"},
      {{"_touch-wrapper", "sp"}, missing},
      {{"_touch-wrapper", "sp", "to", "more"}, unknown},

      // _echo-commune: flags anywhere among the positionals
      {{"_echo-commune", "u", "s", "p"},
       R"(EchoCommune { force: false, forward_to_self: false, session_uuid: "u", self_id: "s", )"
       R"(psyche_id: "p" })"},
      {{"_echo-commune", "--force", "u", "s", "p"}, kEchoForce},
      {{"_echo-commune", "u", "--force", "s", "p"}, kEchoForce},
      {{"_echo-commune", "u", "s", "p", "--force"}, kEchoForce},
      {{"_echo-commune", "--forward-to-self", "u", "s", "p"}, kEchoForward},
      {{"_echo-commune", "u", "s", "--forward-to-self", "p"}, kEchoForward},
      {{"_echo-commune", "u", "s", "p", "--forward-to-self"}, kEchoForward},
      {{"_echo-commune", "u", "s", "p", "--force=x"}, flag_value},
      {{"_echo-commune", "u", "s"}, missing},

      // live
      {{"live"}, refused(ErrorKind::help_on_missing_arguments)},
      {{"live", "nope"}, bad_subcommand},
      {{"live", "--"}, refused(ErrorKind::unknown_argument)},
      {{"live", "start", "w"},
       R"(Live { command: Start { id: "w", period: None, pulse_psyche: false } })"},
      {{"live", "start", "w", "--period", "600"},
       R"(Live { command: Start { id: "w", period: Some(600), pulse_psyche: false } })"},
      {{"live", "start", "--period", "5", "w"}, kStartPeriod5},
      {{"live", "start", "w", "--period", "5"}, kStartPeriod5},
      {{"live", "start", "w", "--period=5"}, kStartPeriod5},
      {{"live", "start", "w", "--period", "0"},
       R"(Live { command: Start { id: "w", period: Some(0), pulse_psyche: false } })"},
      {{"live", "start", "w", "--period", "abc"}, invalid},
      {{"live", "start", "w", "--period", "-5"}, invalid},
      {{"live", "start", "w", "--pulse-psyche"},
       R"(Live { command: Start { id: "w", period: None, pulse_psyche: true } })"},
      {{"live", "start"}, missing},
      {{"live", "revive", "w"},
       R"(Live { command: Revive { id: "w", period: None, pulse_psyche: false } })"},
      {{"live", "revive", "w", "--period", "60", "--pulse-psyche"},
       R"(Live { command: Revive { id: "w", period: Some(60), pulse_psyche: true } })"},
      {{"live", "fork", "src", "new", "--pulse-psyche"},
       R"(Live { command: Fork { src: "src", new_id: "new", period: None, pulse_psyche: true } })"},
      {{"live", "fork", "src"}, missing},
      {{"live", "stop"}, "Live { command: Stop { id: None, all: false } }"},
      {{"live", "stop", "myid"}, R"(Live { command: Stop { id: Some("myid"), all: false } })"},
      {{"live", "stop", "--all"}, "Live { command: Stop { id: None, all: true } }"},
      {{"live", "list"},
       "Live { command: List { all: false, offline: false, here: false, verbose: false } }"},
      {{"live", "list", "--here", "--verbose"},
       "Live { command: List { all: false, offline: false, here: true, verbose: true } }"},
      {{"live", "list", "--all", "--offline"}, conflict},
      {{"live", "list", "--offline", "--all"}, conflict},
      {{"live", "boot-spine", "sp"}, R"(Live { command: BootSpine { id: "sp" } })"},
      {{"live", "boot-spine"}, missing},
      {{"live", "signoff", "me", "-m", "word"}, kSignoffWord},
      {{"live", "signoff", "me", "-mword"}, kSignoffWord},
      {{"live", "signoff", "me", "-m=word"}, kSignoffWord},
      {{"live", "signoff", "me", "--message", "word"}, kSignoffWord},
      {{"live", "signoff", "-m", "word", "me"}, kSignoffWord},
      {{"live", "signoff", "me", "yes"},
       R"(Live { command: Signoff { id: "me", has_psyche: Some("yes"), message: None } })"},
      {{"live", "signoff", "me", "yes", "extra"}, unknown},
      {{"live", "signoff", "me", "-m"}, no_value},
      {{"live", "amend-signoff", "doyle", "extra", "work", "done"},
       R"(Live { command: AmendSignoff { self_id: "doyle", message: ["extra", "work", "done"] } })"},
      {{"live", "amend-signoff", "doyle"},
       R"(Live { command: AmendSignoff { self_id: "doyle", message: [] } })"},
      {{"live", "amend-signoff", "doyle", "extra", "--all"},
       R"(Live { command: AmendSignoff { self_id: "doyle", message: ["extra", "--all"] } })"},
      {{"live", "commune"}, "Live { command: Commune { self_id: None } }"},
      {{"live", "commune", "me"}, R"(Live { command: Commune { self_id: Some("me") } })"},
      {{"live", "psyche-download"}, "Live { command: PsycheDownload { self_id: None } }"},
      {{"live", "psyche-download", "me"},
       R"(Live { command: PsycheDownload { self_id: Some("me") } })"},
      {{"live", "clear-psyche"}, "Live { command: ClearPsyche { self_id: None } }"},
      {{"live", "clear-psyche", "me"}, R"(Live { command: ClearPsyche { self_id: Some("me") } })"},
      {{"live", "pulse-wait", "120"}, "Live { command: PulseWait { seconds: 120 } }"},
      {{"live", "pulse-wait"}, missing},
      {{"live", "pulse-wait", "two"}, invalid},
      {{"live", "pulse-wait", "-5"}, unknown},
      {{"live", "list-psyches"}, "Live { command: ListPsyches }"},
      {{"live", "list-psyches", "extra"}, unknown},
      {{"live", "suppress-drift", "me", "proj"},
       R"(Live { command: SuppressDrift { self_id: "me", project: "proj" } })"},
      {{"live", "suppress-drift", "me"}, missing},
      {{"live", "pick-spec"}, "Live { command: PickSpec { resolve: None } }"},
      {{"live", "pick-spec", "--resolve", "name"},
       R"(Live { command: PickSpec { resolve: Some("name") } })"},
      {{"live", "pick-spec", "--resolve"}, no_value},
      {{"pulse-wait", "120"}, bad_subcommand},
  };
}

TEST(Grammar, ArgumentVectorsGiveTheirRecordOrError) {
  for (const Row& row : grammar_rows()) {
    // The trace lasts for one turn of the loop, so a failure names the command line it belongs to.
    SCOPED_TRACE(joined(row.words));
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch. The vector that
    // parse builds is already gone when outcome reads the result, but the characters behind it are
    // literals and live on, which is why the next test is needed.
    EXPECT_EQ(outcome(parse(row.words)), row.want);
  }
}

// Records own their data: the argument vector may go away before the record is read.
TEST(Grammar, RecordOutlivesTheArgumentVector) {
  // The words live in strings the test can change and free. This command is chosen because its
  // record holds a plain text, an optional file and a list, so each of those ways of storing a
  // word is tried.
  std::vector<std::string> owned = {"vesk",           "new-alarm", "me",  "5m",
                                    "--message-file", "notes.txt", "buy", "milk"};
  // The views point into the strings of `owned`, so that vector must be complete by now: growing
  // it later could move short strings and leave the views dangling.
  std::vector<std::string_view> argv(owned.begin(), owned.end());
  // Called directly, not through the parse helper, so that the test itself holds the argument
  // vector and can empty it. For the same reason the program name is part of the list.
  auto result = Cli::parse_args(argv);
  // Overwrites the words before they are freed, because freed memory often still holds its old
  // bytes and would hide a view kept by the record. With this step such a view of "milk" would
  // read "####".
  for (std::string& word : owned) word.assign(word.size(), '#');
  owned.clear();
  // Clearing destroys the strings but keeps the vector's own storage; this asks for that to be
  // released as well.
  owned.shrink_to_fit();
  argv.clear();
  // Stops here on a refusal and prints the error in detail, which the short text from outcome
  // would reduce to its kind.
  ASSERT_TRUE(result) << result.error().debug_string();
  EXPECT_EQ(outcome(result),
            R"(NewAlarm { self_id: "me", time_spec: "5m", message_file: Some("notes.txt"), )"
            R"(message: ["buy", "milk"] })");
}

}  // namespace
}  // namespace vesk::cli
