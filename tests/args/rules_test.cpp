// What a declaration adds to its values: relations between arguments (conflicts and needs,
// which add up), required lists, ranges and checks, and environment variables to fall back on.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <vesk/args/args.hpp>
#include "toy_grammar.hpp"

namespace vesk::args {
namespace {

using namespace std::chrono_literals;

// Declares a small note-keeping grammar as records and checks the rules attached to its arguments.
// The declarations are validated while compiling; the tests then parse word lists against them,
// mostly through outcome, which turns a record or a refusal into one string that a table can
// compare. Where a value came from is not kept in a record, so that part parses the plain command
// and asks the matches. Environment variables reach a parse only through the Environment passed to
// it.
struct Add {
  std::vector<std::string> text;
  std::string dir;
  // Optional, so leaving it out gives None, while the plain string above makes `--dir` required
  // unless NOTES_DIR supplies it.
  std::optional<std::uint32_t> priority;
};
struct List {
  bool all = false;
  bool offline = false;
  bool here = false;
  std::optional<std::string> since;
  std::optional<std::string> until;
  // This field and the two after it are not optional, yet may be left out because their options
  // declare defaults. Those defaults win over the initializers here: an absent `--ratio` gives
  // 0.5, not 0.
  std::chrono::seconds wait{};
  double ratio = 0;
  int offset = 0;
};
struct Jobs {
  // Holds the record of whichever subcommand was chosen; the alternatives stand in the same order
  // as the records in the jobs table below.
  std::variant<Add, List> value;
};
struct Notes {
  Jobs command;
};

// Works for negative numbers too: -3 % 2 is -1, which is not 0, so -3 counts as odd. It has to be
// constexpr to serve a default that is checked while compiling.
constexpr bool is_even(int n) {
  return n % 2 == 0;
}

// A list may normally be empty, so `text` needs required() to insist on one value. The bounds of
// `priority` are both included: 1 and 5 pass, 0 does not.
inline constexpr auto add =
    record<Add>("add")
        .about("Add a note")
        .fields(positional(&Add::text, "text").required().help("The note"),
                option(&Add::dir, "dir").env("NOTES_DIR").help("Where notes are kept"),
                option(&Add::priority, "priority").between(1U, 5U).env("NOTES_PRIORITY"));
// Relations name other arguments by id, so `offline` can refer to `here` before it is declared.
// Only `offline` states the conflicts, yet they hold whichever argument is written first. For
// `offset` the range and the check both apply: -12 is even but too low, 3 is in range but odd.
inline constexpr auto list =
    record<List>("list")
        .about("List notes")
        .fields(option(&List::all, "all"),
                option(&List::offline, "offline").conflicts_with("all").conflicts_with("here"),
                option(&List::here, "here"), option(&List::since, "since").env("NOTES_SINCE"),
                option(&List::until, "until").needs("since"),
                option(&List::wait, "wait").default_value("30s").at_most(1h),
                option(&List::ratio, "ratio").default_value("0.5").between(0.0, 1.0),
                option(&List::offset, "offset")
                    .default_value("0")
                    .at_least(-10)
                    .check<is_even>("an even number"));
inline constexpr Table<Jobs, add, list> jobs{};
inline constexpr auto notes =
    record<Notes>("notes").fields(subcommands(&Notes::command, "command", jobs));
// A mistake that validation finds in the declarations stops the build instead of surfacing in a
// test.
static_assert(validate<notes>());

// Calls add up, one id or several at a time, in the order given.
static_assert([] {
  constexpr Arg chained = Arg("a").conflicts_with("b").conflicts_with("c").needs("d");
  constexpr Arg at_once = Arg("a").conflicts_with("b", "c").needs("d");
  // Conflicts and needs are kept in separate lists, so the counts are 2 and 1. conflict() gives
  // the first entry, "b", although "c" was added later.
  return chained.conflicts().size() == 2 && chained.conflicts()[1] == "c" &&
         at_once.conflicts()[0] == "b" && at_once.conflicts()[1] == "c" &&
         chained.needs().size() == 1 && chained.needs()[0] == "d" && chained.conflict() == "b";
}());

// The outcome of `notes WORDS` with the environment `env` (`NAME=value` entries).
std::string outcome(const std::vector<std::string_view>& words,
                    std::vector<std::string_view> env = {}) {
  // The Environment looks into `env`, which lives until this function returns; the result is a
  // string of its own, so nothing borrowed escapes. With no entries given, no variable can stand
  // in.
  return toy::record_outcome<notes>(words, "notes", Environment(std::span(env)));
}

TEST(Rules, ConflictsAndNeedsAddUpAndNameTheArguments) {
  struct Case {
    std::vector<std::string_view> words;
    std::string_view outcome;
  };
  // The refusal names the arguments in the order they were typed, not the order of declaration.
  // `--all` and `--here` go together, since each conflicts with `--offline` but not with the
  // other.
  const Case cases[] = {
      {{"list", "--offline", "--all"},
       "!argument_conflict: the argument '--offline' cannot be used with '--all'"},
      {{"list", "--all", "--offline"},
       "!argument_conflict: the argument '--all' cannot be used with '--offline'"},
      // The second conflict is kept as well as the first.
      {{"list", "--here", "--offline"},
       "!argument_conflict: the argument '--here' cannot be used with '--offline'"},
      {{"list", "--all", "--here"},
       "Notes { command: List { all: true, offline: false, here: true, since: None, until: None, "
       "wait: 30s, ratio: 0.5, offset: 0 } }"},
      {{"list", "--until", "may"},
       "!missing_required_argument: the following required arguments were not provided:\n"
       "  --since <SINCE>"},
      {{"list", "--until", "may", "--since", "april"},
       "Notes { command: List { all: false, offline: false, here: false, since: Some(\"april\"), "
       "until: Some(\"may\"), wait: 30s, ratio: 0.5, offset: 0 } }"},
      // A list made required takes one value or more.
      {{"add", "--dir", "d"},
       "!missing_required_argument: the following required arguments were not provided:\n"
       "  <TEXT>..."},
      {{"add", "--dir", "d", "buy", "milk"},
       "Notes { command: Add { text: [\"buy\", \"milk\"], dir: \"d\", priority: None } }"},
  };
  for (const Case& c : cases) EXPECT_EQ(outcome(c.words), c.outcome);
  // The help text is finished before the temporary returned by declare goes away at the end of
  // this statement, so no pointer into it is kept.
  const std::string help = render_help(*declare<notes>().find_subcommand("add"), "notes add");
  EXPECT_NE(help.find("Usage: notes add [OPTIONS] <TEXT>..."), std::string::npos) << help;
}

TEST(Rules, RangesAndChecksSayWhatAValueMustBe) {
  struct Case {
    std::vector<std::string_view> words;
    std::string_view reason;  // empty: accepted
  };
  // Values on a bound are accepted and the next step beyond is refused: 1h is 3600 seconds and
  // passes, 1h1s is 3601 and does not. `-10` and `-0.01` are read as values of the option before
  // them, not as options. With only at_least given, the message takes its upper end from the type,
  // 2147483647 for int.
  const Case cases[] = {
      {{"list", "--ratio", "1"}, ""},
      {{"list", "--ratio", "0"}, ""},
      {{"list", "--ratio", "1.5"},
       "invalid value '1.5' for '--ratio <RATIO>': expected a number from 0 to 1"},
      {{"list", "--ratio", "-0.01"},
       "invalid value '-0.01' for '--ratio <RATIO>': expected a number from 0 to 1"},
      {{"list", "--wait", "1h"}, ""},
      {{"list", "--wait", "1h1s"},
       "invalid value '1h1s' for '--wait <WAIT>': expected a duration of at most 1h"},
      {{"list", "--offset", "-10"}, ""},
      {{"list", "--offset", "-12"},
       "invalid value '-12' for '--offset <OFFSET>': expected a whole number from -10 to "
       "2147483647"},
      {{"list", "--offset", "3"},
       "invalid value '3' for '--offset <OFFSET>': expected an even number"},
      {{"list", "--offset", "x"},
       "invalid value 'x' for '--offset <OFFSET>': expected a whole number from -10 to "
       "2147483647"},
      {{"add", "x", "--dir", "d", "--priority", "5"}, ""},
      {{"add", "x", "--dir", "d", "--priority", "0"},
       "invalid value '0' for '--priority <PRIORITY>': expected a whole number from 1 to 5"},
  };
  for (const Case& c : cases) {
    const toy::Argv argv(c.words, "notes");
    const auto result = parse_record<notes>(argv.views);
    // An accepted parse becomes the empty string, so one comparison covers both outcomes and
    // error() is asked only when there is one.
    EXPECT_EQ(result ? "" : result.error().reason(), c.reason);
    if (!result) {
      EXPECT_EQ(result.error().kind(), ErrorKind::value_validation);
    }
  }
}

TEST(Rules, AnEnvironmentVariableStandsInForAnArgumentNotGiven) {
  struct Case {
    std::vector<std::string_view> words;
    std::vector<std::string_view> env;
    std::string_view outcome;
  };
  // NOTES_DIRX and XNOTES_DIR show that a name must match as a whole, neither as a prefix nor as a
  // suffix.
  const Case cases[] = {
      {{"add", "x"},
       {"NOTES_DIR=/n"},
       "Notes { command: Add { text: [\"x\"], dir: \"/n\", priority: None } }"},
      // Given beats the environment; the first entry of a name counts.
      {{"add", "x", "--dir", "here"},
       {"NOTES_DIR=/n"},
       "Notes { command: Add { text: [\"x\"], dir: \"here\", priority: None } }"},
      {{"add", "x"},
       {"OTHER=1", "NOTES_DIR=/first", "NOTES_DIR=/second"},
       "Notes { command: Add { text: [\"x\"], dir: \"/first\", priority: None } }"},
      // Set and empty, or not set: as if not there, so the required argument is missing.
      {{"add", "x"},
       {"NOTES_DIR="},
       "!missing_required_argument: the following required arguments were not provided:\n"
       "  --dir <DIR>"},
      {{"add", "x"},
       {"NOTES_DIRX=/n", "XNOTES_DIR=/n"},
       "!missing_required_argument: the following required arguments were not provided:\n"
       "  --dir <DIR>"},
      // Read and checked as a given value is; the refusal names the variable.
      {{"add", "x", "--dir", "d"},
       {"NOTES_PRIORITY=9"},
       "!value_validation: invalid value '9' for '--priority <PRIORITY>': expected a whole "
       "number from 1 to 5\n\n  tip: the value comes from the environment variable "
       "'NOTES_PRIORITY'"},
      {{"add", "x", "--dir", "d"},
       {"NOTES_PRIORITY=2"},
       "Notes { command: Add { text: [\"x\"], dir: \"d\", priority: Some(2) } }"},
      // A value from the environment counts as given for what another argument needs.
      {{"list", "--until", "may"},
       {"NOTES_SINCE=april"},
       "Notes { command: List { all: false, offline: false, here: false, since: Some(\"april\"), "
       "until: Some(\"may\"), wait: 30s, ratio: 0.5, offset: 0 } }"},
  };
  for (const Case& c : cases) EXPECT_EQ(outcome(c.words, c.env), c.outcome);

  // Where each value came from.
  const Command root = declare<notes>();
  // The words and the entries are named locals because the matches may still refer to them while
  // they are read below.
  const std::vector<std::string_view> argv = {"notes", "list", "--wait", "5m"};
  const std::string_view env[] = {"NOTES_SINCE=april"};
  auto matches = parse(root, argv, Environment(std::span(env)));
  ASSERT_TRUE(matches) << matches.error().debug_string();
  // `since`, `wait` and `ratio` belong to `list`, so they sit in the subcommand's matches, not in
  // the root's. They are moved out of the temporary result so that they outlast this statement.
  Matches l = std::move(matches->remove_subcommand()->matches);
  // The sources are asked first, because remove_one takes a value out and its source goes with it.
  EXPECT_EQ(l.source("since"), ValueSource::environment);
  EXPECT_EQ(l.source("wait"), ValueSource::command_line);
  EXPECT_EQ(l.source("ratio"), ValueSource::default_value);
  // Values come out as the type they were declared with; "5m" is held as 300 seconds, which equals
  // 5min.
  EXPECT_EQ(l.remove_one<std::chrono::seconds>("wait"), 5min);
  EXPECT_EQ(l.remove_one<double>("ratio"), 0.5);
  EXPECT_EQ(l.remove_one<std::string>("since"), "april");
}

// setenv is told to overwrite, so a NOTES_DIR already set in the shell cannot change the result.
// The same words are parsed twice, and only the parse given Environment::process() finds the
// directory.
TEST(Rules, WithoutAnEnvironmentNoVariableIsRead) {
  // The process's own variables count only when the parse is given them.
  ASSERT_EQ(::setenv("NOTES_DIR", "/from/process", 1), 0);
  const toy::Argv argv({"add", "x"}, "notes");
  const auto without = parse_record<notes>(argv.views);
  ASSERT_FALSE(without);
  EXPECT_EQ(without.error().kind(), ErrorKind::missing_required_argument);
  const auto with = parse_record<notes>(argv.views, Environment::process());
  ASSERT_TRUE(with) << with.error().debug_string();
  EXPECT_EQ(std::get<Add>(with->command.value).dir, "/from/process");
  ::unsetenv("NOTES_DIR");

  // The layout of the C `environ` array: pointers to `NAME=value` strings, ended by a null
  // pointer.
  const char* const entries[] = {"A=1", "NOTES_DIR=/c", nullptr};
  EXPECT_EQ(Environment(entries).find("NOTES_DIR"), "/c");
  // A name ends at the first `=`, so a whole entry is not a name and finds nothing, just as the
  // empty name does.
  EXPECT_EQ(Environment(entries).find("A=1"), std::nullopt);
  EXPECT_EQ(Environment(entries).find(""), std::nullopt);
  EXPECT_EQ(Environment().find("A"), std::nullopt);
}

TEST(Rules, HelpShowsTheVariableAndTheDefaultAsWritten) {
  const Command root = declare<notes>();
  const std::string add_help = render_help(*root.find_subcommand("add"), "notes add");
  // Nothing follows the `=` because render_help is given no environment. The padding comes from
  // the longest option, `--priority <PRIORITY>`: 21 characters and two spaces put the help at
  // column 23, so the 11 characters of `--dir <DIR>` get 12 spaces.
  EXPECT_NE(add_help.find("--dir <DIR>            Where notes are kept [env: NOTES_DIR=]\n"),
            std::string::npos)
      << add_help;
  EXPECT_NE(add_help.find("--priority <PRIORITY>  [env: NOTES_PRIORITY=]\n"), std::string::npos)
      << add_help;
  const std::string list_help = render_help(*root.find_subcommand("list"), "notes list");
  // The default appears as the text of the declaration, "30s", not as a count of seconds.
  EXPECT_NE(list_help.find("--wait <WAIT>      [default: 30s]\n"), std::string::npos) << list_help;
  EXPECT_NE(list_help.find("--ratio <RATIO>    [default: 0.5]\n"), std::string::npos) << list_help;
}

TEST(Rules, ADeclarationBuiltWhileRunningWithADefaultThatDoesNotReadIsRefused) {
  // While compiling this is a compile error; built while running, the parse refuses it.
  const Arg args[] = {
      Arg("count").long_name("count").kind(ValueKind::u64).default_value("5s"),
      Arg("limit").long_name("limit").kind(ValueKind::u32).default_value("4294967297")};
  // "5s" is not a whole number, so this default cannot be read as u64, and the declaration can be
  // asked so without a parse.
  EXPECT_FALSE(args[0].default_reads());
  const Command command = Command("tool").args(args);
  // `--count` is given, so its unreadable default is not the one reported. `--limit` is left out,
  // and its default is two above the u32 maximum; cut to 32 bits it would pass as 1, so the
  // refusal also shows that it is not wrapped.
  const std::vector<std::string_view> argv = {"tool", "--count", "1"};
  const auto result = parse(command, argv);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().reason(),
            "invalid value '4294967297' for '--limit <LIMIT>': expected a whole number from 0 to "
            "4294967295");
}

}  // namespace
}  // namespace vesk::args
