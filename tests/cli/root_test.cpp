// The root command: its declaration, the tree of commands under it, help and version, and the
// record conversion on matches the parser did not make.

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <vesk/args/command.hpp>
#include <vesk/args/help.hpp>
#include <vesk/args/matches.hpp>
#include <vesk/args/parse.hpp>
#include <vesk/cli/cli.hpp>
#include <vesk/cli/period.hpp>
#include <vesk/cli/records.hpp>
#include "cli_test_support.hpp"

namespace vesk::cli {
namespace {

using args::ErrorKind;
using test_support::flatten;
using test_support::listed_commands;
using test_support::message_of;
using test_support::parse;

struct Declared {
  std::string_view name;
  std::string_view alias;
  bool hidden;
};

// The command tree written down by hand on purpose, not read from the grammar's tables: it is an
// independent account that catches a declaration mistake (a command hidden or shown by mistake,
// an alias lost, the order of help changed), which a list derived from the tables would copy.
// A new command gets a row here; the counts of visible, hidden and aliased commands follow from
// the rows, and every argument is accounted for by tests/golden/grammar.py, the other
// independent account.
constexpr auto kTopLevel = std::to_array<Declared>({
    {"setup", "", false},
    {"poll", "", false},
    {"send", "deliver", false},
    {"ring", "ask", false},
    {"list", "", false},
    {"whoami", "", false},
    {"stop", "", false},
    {"cleanup-session", "", false},
    {"gsd-setup", "", false},
    {"reboot", "", false},
    {"signoff", "", true},
    {"stash", "", true},
    {"reply", "", true},
    {"session-resume", "", false},
    {"plugin-session-start", "", false},
    {"live", "", false},
    {"new-alarm", "", false},
    {"version-remind", "", true},
    {"hook-subagent-start", "", true},
    {"hook-subagent-stop", "", true},
    {"list-working", "", false},
    {"_psyche-wrapper", "", true},
    {"_spine-wrapper", "", true},
    {"_touch-wrapper", "", true},
    {"hook-check", "", true},
    {"hook-idle", "", true},
    {"hook-prompt", "", true},
    {"doctor", "", false},
    {"_echo-commune", "", true},
});

constexpr auto kLive = std::to_array<std::string_view>(
    {"start", "stop", "list", "commune", "pulse-wait", "list-psyches", "psyche-download",
     "clear-psyche", "suppress-drift", "revive", "boot-spine", "signoff", "amend-signoff", "fork",
     "pick-spec"});

std::vector<std::string> visible_names_then_help(std::span<const Declared> table) {
  std::vector<std::string> names;
  for (const Declared& d : table)
    if (!d.hidden) names.emplace_back(d.name);
  names.emplace_back("help");
  return names;
}

// Every command below `command` that declares a version, by path.
void collect_versioned(const args::Command& command, const std::string& path,
                       std::vector<std::string>& out) {
  for (const args::Command& sub : command.subcommands()) {
    const std::string sub_path = path + " " + std::string(sub.name());
    if (!sub.version().empty()) out.push_back(sub_path);
    collect_versioned(sub, sub_path, out);
  }
}

TEST(Root, DeclaresNameAboutVersionAndHelpWhenBare) {
  const args::Command root = Cli::build_command();
  EXPECT_EQ(root.name(), "vesk");
  EXPECT_EQ(root.about(), "Redeved vesk messaging for Claude Code");
  EXPECT_EQ(root.version(), "1.11.10");
  EXPECT_TRUE(root.is_arg_required_else_help());
  std::vector<std::string> versioned;
  collect_versioned(root, "vesk", versioned);
  EXPECT_EQ(versioned, std::vector<std::string>{}) << "only the root may answer --version";
}

TEST(Root, DeclaresTheCommandTreeInOrder) {
  const args::Command root = Cli::build_command();
  const auto subs = root.subcommands();
  std::vector<std::string_view> declared;
  for (const args::Command& sub : subs) declared.push_back(sub.name());
  std::vector<std::string_view> listed;
  for (const Declared& d : kTopLevel) listed.push_back(d.name);
  ASSERT_EQ(declared, listed) << "a command added, removed or moved: its row in kTopLevel";
  for (std::size_t i = 0; i < subs.size(); ++i) {
    SCOPED_TRACE(kTopLevel[i].name);
    EXPECT_EQ(subs[i].alias(), kTopLevel[i].alias);
    EXPECT_EQ(subs[i].is_hidden(), kTopLevel[i].hidden);
  }

  const args::Command* live = root.find_subcommand("live");
  ASSERT_NE(live, nullptr);
  std::vector<std::string_view> live_names;
  for (const args::Command& sub : live->subcommands()) live_names.push_back(sub.name());
  EXPECT_EQ(live_names, std::vector<std::string_view>(kLive.begin(), kLive.end()));
  EXPECT_TRUE(live->is_subcommand_required());
}

TEST(Root, HasCommandKnowsExactlyTheDeclaredNames) {
  for (const Declared& d : kTopLevel) EXPECT_TRUE(Commands::has_command(d.name)) << d.name;
  for (std::string_view other :
       {"deliver", "ask", "help", "", "Setup", "set", "start", "live start", "setup "})
    EXPECT_FALSE(Commands::has_command(other)) << '"' << other << '"';
}

TEST(Root, BareCommandsShowTheirHelp) {
  const std::string bare = message_of({}, ErrorKind::help_on_missing_arguments);
  EXPECT_EQ(bare, message_of({"--help"}, ErrorKind::help_shown));
  EXPECT_EQ(bare, args::render_help(Cli::build_command(), "vesk"));
  EXPECT_TRUE(bare.starts_with("Redeved vesk messaging for Claude Code\n")) << bare;

  const std::string live = message_of({"live"}, ErrorKind::help_on_missing_arguments);
  EXPECT_EQ(live, message_of({"live", "--help"}, ErrorKind::help_shown));
  EXPECT_TRUE(live.starts_with("Live agent subcommands\n\nUsage: vesk live <COMMAND>\n")) << live;

  // An empty vector (not even a program name) is the bare root too.
  const auto empty = Cli::parse_args({});
  ASSERT_FALSE(empty);
  EXPECT_EQ(empty.error().kind(), ErrorKind::help_on_missing_arguments);
}

TEST(Root, VersionAndRefusalMessages) {
  EXPECT_EQ(message_of({"--version"}, ErrorKind::version_shown), "vesk 1.11.10\n");
  EXPECT_EQ(message_of({"-V"}, ErrorKind::version_shown), "vesk 1.11.10\n");
  // The program name comes from argv[0]'s file name.
  const std::array<std::string_view, 2> from_path = {"/usr/local/bin/vesk", "--version"};
  const auto version = Cli::parse_args(from_path);
  ASSERT_FALSE(version);
  EXPECT_EQ(version.error().message(), "vesk 1.11.10\n");

  const std::string refused = message_of({"foobar"}, ErrorKind::invalid_subcommand);
  EXPECT_TRUE(refused.starts_with("error: ")) << refused;
  EXPECT_NE(refused.find("'foobar'"), std::string::npos) << refused;
  EXPECT_NE(refused.find("Usage: vesk [COMMAND]"), std::string::npos) << refused;
}

// What a first word (and the words of a `help` path) may be; `help` shows the help of the
// command it names, here written as that command's path.
TEST(Root, EdgeRulesOfTheFirstWordAndOfHelpPaths) {
  struct Case {
    std::vector<std::string_view> words;
    ErrorKind kind;
    std::string_view where;  // the path of the command the error or help is about
  };
  const Case cases[] = {
      // No parse yields a record without a command.
      {{"--"}, ErrorKind::unknown_argument, "vesk"},
      {{"--", "send", "x"}, ErrorKind::unknown_argument, "vesk"},
      {{"live", "--"}, ErrorKind::unknown_argument, "vesk live"},
      // A word that begins with a hyphen is an option, never a subcommand name.
      {{"-"}, ErrorKind::unknown_argument, "vesk"},
      {{"live", "-"}, ErrorKind::unknown_argument, "vesk live"},
      {{"-x"}, ErrorKind::unknown_argument, "vesk"},
      // Help and version take no value, as no flag does.
      {{"--help=1"}, ErrorKind::too_many_values, "vesk"},
      {{"-h=1"}, ErrorKind::too_many_values, "vesk"},
      {{"--version=1"}, ErrorKind::too_many_values, "vesk"},
      {{"-V=1"}, ErrorKind::too_many_values, "vesk"},
      {{"send", "--help="}, ErrorKind::too_many_values, "vesk send"},
      {{"--help"}, ErrorKind::help_shown, "vesk"},
      // A help path ends at a command without subcommands; no word may be left over.
      {{"help", "send", "help"}, ErrorKind::invalid_subcommand, "vesk send"},
      {{"help", "live", "amend-signoff", "help"},
       ErrorKind::invalid_subcommand,
       "vesk live amend-signoff"},
      {{"help", "help", "foo", "bar"}, ErrorKind::invalid_subcommand, "vesk help"},
      {{"help", "nope"}, ErrorKind::invalid_subcommand, "vesk"},
      {{"help", "live", "nope"}, ErrorKind::invalid_subcommand, "vesk live"},
      // The help command's own options.
      {{"help", "--help"}, ErrorKind::help_shown, "vesk help"},
      {{"help", "-h"}, ErrorKind::help_shown, "vesk help"},
      {{"live", "help", "--help"}, ErrorKind::help_shown, "vesk live help"},
      {{"help", "live", "-h"}, ErrorKind::help_shown, "vesk help"},
      {{"help", "--bogus"}, ErrorKind::unknown_argument, "vesk help"},
      {{"help", "help"}, ErrorKind::help_shown, "vesk help"},
      {{"live", "help", "help"}, ErrorKind::help_shown, "vesk live help"},
      {{"help", "live", "start"}, ErrorKind::help_shown, "vesk live start"},
      {{"help", "--", "live"}, ErrorKind::help_shown, "vesk live"},
  };
  for (const Case& c : cases) {
    const auto result = parse(c.words);
    std::string words;
    for (std::string_view w : c.words) words += " " + std::string(w);
    ASSERT_FALSE(result) << "vesk" << words;
    EXPECT_EQ(result.error().kind(), c.kind) << "vesk" << words << "\n" << result.error().message();
    EXPECT_EQ(result.error().path(), c.where) << "vesk" << words;
  }
}

TEST(Help, RootListsTheVisibleCommandsInOrder) {
  const std::string help = message_of({"--help"}, ErrorKind::help_shown);
  EXPECT_EQ(listed_commands(help), visible_names_then_help(kTopLevel)) << help;
}

TEST(Help, LiveListsItsSubcommandsInOrder) {
  const std::string help = message_of({"live", "--help"}, ErrorKind::help_shown);
  std::vector<std::string> want(kLive.begin(), kLive.end());
  want.emplace_back("help");
  EXPECT_EQ(listed_commands(help), want) << help;
}

TEST(Help, HelpSubcommandShowsTheNamedCommandsHelp) {
  EXPECT_EQ(message_of({"help", "send"}, ErrorKind::help_shown),
            message_of({"send", "--help"}, ErrorKind::help_shown));
  EXPECT_EQ(message_of({"help", "deliver"}, ErrorKind::help_shown),
            message_of({"send", "--help"}, ErrorKind::help_shown));
  const std::string start = message_of({"help", "live", "start"}, ErrorKind::help_shown);
  EXPECT_EQ(start, message_of({"live", "start", "--help"}, ErrorKind::help_shown));
  EXPECT_TRUE(start.starts_with("Start a live agent\n\nUsage: vesk live start")) << start;
}

TEST(Help, PollShowsTheTimeoutDefault) {
  const std::string help = flatten(message_of({"poll", "--help"}, ErrorKind::help_shown));
  EXPECT_NE(help.find("--timeout <TIMEOUT> TCP accept timeout in milliseconds (default: 500) "
                      "[default: 500]"),
            std::string::npos)
      << help;
  EXPECT_NE(help.find("[MODE] [default: listen]"), std::string::npos) << help;
}

// A few of the texts most easily mangled (arrows, dashes, quotes, backquotes), as help shows them.
TEST(Help, TrickyTextsSurviveIntoHelp) {
  const std::string remind = flatten(message_of({"help", "version-remind"}, ErrorKind::help_shown));
  EXPECT_NE(remind.find("(sentinel rollback → next Stop fires immediately → loop)"),
            std::string::npos)
      << remind;
  const std::string fork = flatten(message_of({"live", "fork", "--help"}, ErrorKind::help_shown));
  EXPECT_NE(fork.find("<SRC> Source agent ID — must have an existing context file in "
                      "psyches/tracked/ <NEW_ID>"),
            std::string::npos)
      << fork;
  const std::string wrapper =
      flatten(message_of({"_psyche-wrapper", "--help"}, ErrorKind::help_shown));
  EXPECT_NE(wrapper.find("[PULSE_PSYCHE] 260523-648: pulse-psyche gate passed as positional "
                         "`\"1\"`/`\"0\"`."),
            std::string::npos)
      << wrapper;
}

// Conversion on matches made by hand: the typed error, never a crash.
TEST(Conversion, MissingSubcommandIsATypedError) {
  const args::Command root = Cli::build_command();
  args::Matches top(root);
  const auto commands = Commands::from_matches(top);
  ASSERT_FALSE(commands);
  EXPECT_EQ(commands.error().kind(), ErrorKind::missing_subcommand);
  EXPECT_EQ(commands.error().reason(), "a subcommand is required but one was not provided");

  args::Matches live(*root.find_subcommand("live"));
  const auto live_commands = LiveCommands::from_matches(live);
  ASSERT_FALSE(live_commands);
  EXPECT_EQ(live_commands.error().kind(), ErrorKind::missing_subcommand);
  EXPECT_EQ(live_commands.error().reason(), "a subcommand is required but one was not provided");

  // Cli itself treats no subcommand as no command.
  const auto cli = Cli::from_matches(top);
  ASSERT_TRUE(cli) << cli.error().debug_string();
  EXPECT_FALSE(cli->command.has_value());
}

TEST(Conversion, UnknownSubcommandNameGivesNoCommand) {
  static constexpr std::array<args::Command, 1> kBogus = {args::Command("bogus")};
  const args::Command tree = args::Command("vesk").subcommands(kBogus);
  const std::array<std::string_view, 2> argv = {"vesk", "bogus"};

  auto matches = args::parse(tree, argv);
  ASSERT_TRUE(matches) << matches.error().debug_string();
  ASSERT_EQ(matches->subcommand_name(), "bogus");
  const auto cli = Cli::from_matches(*matches);
  ASSERT_TRUE(cli) << cli.error().debug_string();
  EXPECT_FALSE(cli->command.has_value());

  // Asked directly, the command table refuses the name with a typed error.
  auto again = args::parse(tree, argv);
  ASSERT_TRUE(again);
  const auto commands = Commands::from_matches(*again);
  ASSERT_FALSE(commands);
  EXPECT_EQ(commands.error().kind(), ErrorKind::invalid_subcommand);
}

TEST(Period, AbsentPeriodFallsBackTo480Seconds) {
  static_assert(effective_period(std::nullopt) == 480);
  EXPECT_EQ(effective_period(std::nullopt), 480u);
  EXPECT_EQ(effective_period(60), 60u);
  EXPECT_EQ(effective_period(0), 0u);
}

}  // namespace
}  // namespace vesk::cli
