// The options and the subcommand every command gets without declaring them.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include <vesk/args/help.hpp>
#include <vesk/args/parse.hpp>
#include "toy_grammar.hpp"

namespace vesk::args {
namespace {

using toy::Argv;
using toy::kTool;

// `words` and `path` describe the same route in two forms: for `show` under `remote`, `words` is
// {"remote", "show"} and `path` is "tool remote show". The first is fed to the parser, the second
// is what the help should print.
struct Place {
  const Command* command;
  std::vector<std::string_view> words;  // the names that select it, after the program
  std::string path;
};

// Every command of the toy tree, hidden ones included.
std::vector<Place> every_command() {
  // The list doubles as the work queue: the loop reaches the places it has appended itself, so the
  // tree is walked level by level from the root.
  std::vector<Place> out{{&kTool, {}, "tool"}};
  for (std::size_t i = 0; i < out.size(); ++i) {
    for (const Command& sub : out[i].command->subcommands()) {
      // `out[i]` is indexed afresh on each use because `push_back` may move the elements; a
      // reference kept across the inner loop would dangle.
      Place p{&sub, out[i].words, out[i].path + " " + std::string(sub.name())};
      p.words.push_back(sub.name());
      out.push_back(std::move(p));
    }
  }
  return out;
}

// For parses that end in an error: an error owns its message, while matches would borrow the
// words that end here.
Result<Matches> parse_words(const std::vector<std::string_view>& words,
                            std::string_view program = "tool") {
  // This vector ends with the function, so a test whose parse succeeds has to keep its own `Argv`
  // instead of calling this helper.
  const Argv argv(words, program);
  return parse(kTool, argv.views);
}

TEST(Builtins, HelpOptionsShowTheHelpOfTheCommandTheyFollow) {
  const auto places = every_command();
  // The fixed count guards the loop below: if the walk missed commands, the test would otherwise
  // still pass while covering fewer of them.
  ASSERT_EQ(places.size(), 8u);
  for (const Place& place : places) {
    for (std::string_view option : {"-h", "--help"}) {
      SCOPED_TRACE(place.path + " " + std::string(option));
      auto words = place.words;
      words.push_back(option);
      auto result = parse_words(words);
      ASSERT_FALSE(result);
      EXPECT_EQ(result.error().kind(), ErrorKind::help_shown);
      // The expected text is rendered from the command that the words select, so help shown for a
      // parent or for the root would not match.
      EXPECT_EQ(result.error().message(), render_help(*place.command, place.path));
      EXPECT_EQ(result.error().exit_code(), 0);
      EXPECT_TRUE(result.error().is_informational());
    }
  }
}

// In `-fh` the help option is the second letter of a cluster, after the flag `f`, and must still
// be found there.
TEST(Builtins, HelpWinsOverWhatIsMissingAndIsFoundInsideAShortCluster) {
  // `add` lacks its required name, `remote` its subcommand: help is still what was asked for.
  for (std::vector<std::string_view> words : {std::vector<std::string_view>{"add", "-fh"},
                                              {"a", "--count", "3", "-h"},
                                              {"remote", "--verbose", "--help"}}) {
    auto result = parse_words(words);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), ErrorKind::help_shown);
    // The path uses the declared name even when the alias `a` was typed, so both `add` cases
    // expect "tool add".
    const std::string path = words[0] == "remote" ? "tool remote" : "tool add";
    EXPECT_EQ(result.error().message(), render_help(toy::sub(kTool, words[0]), path));
  }
}

TEST(Builtins, HelpSubcommandNamesTheCommandWhoseHelpToShow) {
  const Command& add = toy::sub(kTool, "add");
  const Command& remote = toy::sub(kTool, "remote");
  const Command& show = toy::sub(remote, "show");
  const Command& secret = toy::sub(kTool, "secret");
  struct Case {
    std::vector<std::string_view> words;
    const Command* command;
    std::string path;
  };
  // The words after `help` are followed from the command where `help` stands, so `help remote
  // show` and `remote help show` reach the same command. Options typed before `help` do not
  // disturb this.
  const Case cases[] = {
      {{"help"}, &kTool, "tool"},
      {{"help", "add"}, &add, "tool add"},
      {{"help", "a"}, &add, "tool add"},  // an alias shows the declared name
      {{"help", "secret"}, &secret, "tool secret"},
      {{"help", "remote"}, &remote, "tool remote"},
      {{"help", "remote", "show"}, &show, "tool remote show"},
      {{"remote", "help"}, &remote, "tool remote"},
      {{"remote", "help", "show"}, &show, "tool remote show"},
      {{"remote", "--verbose", "help", "show"}, &show, "tool remote show"},
      {{"-q", "help", "run"}, &toy::sub(kTool, "run"), "tool run"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto result = parse_words(c.words);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), ErrorKind::help_shown);
    EXPECT_EQ(result.error().message(), render_help(*c.command, c.path));
  }
}

TEST(Builtins, HelpSubcommandDescribesItself) {
  for (const auto& words : {std::vector<std::string_view>{"help", "help"},
                            std::vector<std::string_view>{"remote", "help", "help"}}) {
    auto result = parse_words(words);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), ErrorKind::help_shown);
    // The number of words tells the two cases apart: two for the root's `help`, three for the one
    // under `remote`.
    const std::string path = words.size() == 2 ? "tool help" : "tool remote help";
    EXPECT_EQ(result.error().message(),
              "Print this message or the help of the given subcommand(s)\n\nUsage: " + path +
                  " [COMMAND]...\n\nArguments:\n  [COMMAND]...\n\nOptions:\n  -h, --help  Print "
                  "help\n");
  }
}

TEST(Builtins, HelpSubcommandRefusesUnknownNamesAndIsOnlyWhereSubcommandsAre) {
  struct Case {
    std::vector<std::string_view> words;
    ErrorKind kind;
    std::string_view usage;  // the usage line the error shows
  };
  // "ad" is refused although `add` begins with it, so names must match in full. The usage line
  // belongs to the command whose subcommands were searched: once `remote` is found, an unknown
  // name after it shows the usage of `remote`, wherever `help` stood.
  const Case cases[] = {
      {{"help", "nosuch"}, ErrorKind::invalid_subcommand, "Usage: tool [OPTIONS] [COMMAND]"},
      {{"help", "ad"}, ErrorKind::invalid_subcommand, "Usage: tool [OPTIONS] [COMMAND]"},
      {{"help", "remote", "nosuch"},
       ErrorKind::invalid_subcommand,
       "Usage: tool remote [OPTIONS] <COMMAND>"},
      {{"remote", "help", "nosuch"},
       ErrorKind::invalid_subcommand,
       "Usage: tool remote [OPTIONS] <COMMAND>"},
      // Without subcommands `help` is an ordinary word.
      {{"secret", "help"}, ErrorKind::unknown_argument, "Usage: tool secret"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.usage);
    auto result = parse_words(c.words);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), c.kind);
    // The blank lines on both sides make the whole usage line count. Without them an expected
    // "Usage: tool secret" would also match a longer line that merely begins that way.
    EXPECT_NE(result.error().message().find("\n\n" + std::string(c.usage) + "\n\n"),
              std::string::npos)
        << result.error().message();
  }
  // A positional takes `help` like any other word.
  const Argv argv({"add", "help"});
  // This parse succeeds and its matches borrow the words, so `argv` has to stay alive until they
  // have been rendered below.
  auto named_help = parse(kTool, argv.views);
  ASSERT_TRUE(named_help) << named_help.error().debug_string();
  // `name` is the only value typed and the only one without a star.
  EXPECT_EQ(toy::render(*named_help),
            "quiet=false* add name=help mode=listen* count=5* force=false* dry=false*");
}

TEST(Builtins, VersionIsTheProgramNameAndTheDeclaredVersion) {
  struct Case {
    std::string_view argv0;
    std::string_view option;
    std::string_view expected;
  };
  // The name comes from the part of the first word after its last slash, so "./build/mytool"
  // reports as mytool. The version also has to be found inside a cluster, as in `-qV`.
  const Case cases[] = {
      {"/usr/bin/tool", "-V", "tool 1.2.3\n"},
      {"/usr/bin/tool", "--version", "tool 1.2.3\n"},
      {"tool", "-V", "tool 1.2.3\n"},
      {"./build/mytool", "--version", "mytool 1.2.3\n"},
      {"relative/dir/", "-V", "tool 1.2.3\n"},  // no file name: the root's own name
      {"", "-V", "tool 1.2.3\n"},
      {"/usr/bin/tool", "-qV", "tool 1.2.3\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.argv0) + " " + std::string(c.option));
    auto result = parse_words({c.option}, c.argv0);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), ErrorKind::version_shown);
    EXPECT_EQ(result.error().message(), c.expected);
    EXPECT_EQ(result.error().exit_code(), 0);
    EXPECT_TRUE(result.error().is_informational());
  }
}

TEST(Builtins, VersionIsUnknownWhereNoneIsDeclared) {
  // The `add` cases supply the name `x`, so a missing argument cannot be what fails. `remote -V`
  // does lack its subcommand, and the unknown option must still be the error reported.
  for (std::vector<std::string_view> words : {std::vector<std::string_view>{"add", "x", "-V"},
                                              {"add", "x", "--version"},
                                              {"remote", "-V"},
                                              {"remote", "show", "o", "--version"},
                                              {"secret", "-V"}}) {
    auto result = parse_words(words);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), ErrorKind::unknown_argument) << result.error().message();
  }
}

TEST(Builtins, ProgramNameIsTheFileNamePartOfArgvZero) {
  EXPECT_EQ(program_name("/usr/bin/tool", "fb"), "tool");
  EXPECT_EQ(program_name("tool", "fb"), "tool");
  EXPECT_EQ(program_name("a/b/c", "fb"), "c");
  // A trailing slash leaves nothing after it, so the fallback is used, as for the empty string.
  EXPECT_EQ(program_name("dir/", "fb"), "fb");
  EXPECT_EQ(program_name("", "fb"), "fb");

  // The help shows the same name in its usage line; an empty vector uses the root's name.
  auto result = parse_words({"add", "--help"}, "/opt/x/mytool");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().message(), render_help(toy::sub(kTool, "add"), "mytool add"));
  // Here even the program name is absent, unlike `parse_words({})`, which still passes "tool" as
  // the first word.
  auto empty = parse(kTool, {});
  ASSERT_FALSE(empty);
  EXPECT_EQ(empty.error().kind(), ErrorKind::help_on_missing_arguments);
  EXPECT_EQ(empty.error().message(), render_help(kTool, "tool"));
}

TEST(Builtins, HelpOnMissingArgumentsCarriesTheHelpOfTheBareCommand) {
  auto root = parse_words({});
  ASSERT_FALSE(root);
  EXPECT_EQ(root.error().kind(), ErrorKind::help_on_missing_arguments);
  EXPECT_EQ(root.error().message(), render_help(kTool, "tool"));
  // The text equals that of `--help`, but here it counts as a failure: exit code 2 and not
  // informational, against 0 and informational when help was asked for.
  EXPECT_EQ(root.error().exit_code(), 2);
  EXPECT_FALSE(root.error().is_informational());

  // `remote` needs a subcommand, so naming it alone shows its own help, not the root's.
  auto remote = parse_words({"remote"});
  ASSERT_FALSE(remote);
  EXPECT_EQ(remote.error().kind(), ErrorKind::help_on_missing_arguments);
  EXPECT_EQ(remote.error().message(), render_help(toy::sub(kTool, "remote"), "tool remote"));
}

}  // namespace
}  // namespace vesk::args
