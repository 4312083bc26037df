/*
 * Compares rendered help texts of the toy grammar with complete expected strings, so a single
 * changed space fails. Each row pairs a command with the path it is printed under and the text
 * expected for it, and one loop renders and compares them. The usage line is checked against the
 * same text, cut out of it instead of being written down twice. Nothing is parsed here: the
 * commands come straight from the toy tree, and the test hands in the path.
 */
#include <vesk/args/help.hpp>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "toy_grammar.hpp"

namespace vesk::args {
namespace {

using toy::kTool;
using toy::sub;

// The path is kept beside the command because the renderers take it as an argument. The views own
// nothing and point at string literals, which live as long as the program.
struct Golden {
  const Command* command;
  std::string_view path;
  std::string_view help;
};

TEST(Help, LayoutOfEveryCommandOfTheToyTree) {
  const Command& remote = sub(kTool, "remote");
  // Every list aligns its own description column: two spaces, the widest left part, two more
  // spaces. In `tool add` the widest option is `-m, --message <MESSAGE>` with 23 characters, so
  // descriptions, and the wrapped line of `--path`, start after 27. An option without a short name
  // keeps four blanks in its place.
  const Golden goldens[] = {
      // Hidden commands and aliases stay out; `help` comes last; `-V` only where declared.
      {&kTool, "tool",
       "Tool for exercising the argument parser.\n"
       "\n"
       "Usage: tool [OPTIONS] [COMMAND]\n"
       "\n"
       "Commands:\n"
       "  add     Add an entry\n"
       "  run     Run a list of words\n"
       "  remote  Manage remotes\n"
       "  pick    Pick an input\n"
       "  help    Print this message or the help of the given subcommand(s)\n"
       "\n"
       "Options:\n"
       "  -q, --quiet    Print less\n"
       "  -h, --help     Print help\n"
       "  -V, --version  Print version\n"},
      // The long help text wraps with a hanging indent; its first line ends in column 100.
      {&sub(kTool, "add"), "tool add",
       "Add an entry\n"
       "\n"
       "Usage: tool add [OPTIONS] <NAME> [MODE]\n"
       "\n"
       "Arguments:\n"
       "  <NAME>  Entry name\n"
       "  [MODE]  How to add [default: listen]\n"
       "\n"
       "Options:\n"
       "      --count <COUNT>      How many [default: 5]\n"
       "      --limit <LIMIT>      Upper bound\n"
       "      --path <PATH>        Where the entry is stored. Its bytes are kept as given: “café”, "
       "or a name\n"
       "                           that is not valid UTF-8, reaches the file system unchanged\n"
       "  -f, --force              Overwrite\n"
       "      --dry                Only show what would change\n"
       "  -m, --message <MESSAGE>  Note to attach\n"
       "      --tag <TAG>          Label (repeatable)\n"
       "  -h, --help               Print help\n"},
      {&sub(kTool, "run"), "tool run",
       "Run a list of words\n"
       "\n"
       "Usage: tool run [OPTIONS] [WORDS]...\n"
       "\n"
       "Arguments:\n"
       "  [WORDS]...  Words to run\n"
       "\n"
       "Options:\n"
       "  -m, --message <MESSAGE>  Note to attach\n"
       "      --force              Run even if busy\n"
       "  -h, --help               Print help\n"},
      {&sub(kTool, "secret"), "tool secret",
       "Internal\n"
       "\n"
       "Usage: tool secret\n"
       "\n"
       "Options:\n"
       "  -h, --help  Print help\n"},
      {&remote, "tool remote",
       "Manage remotes\n"
       "\n"
       "Usage: tool remote [OPTIONS] <COMMAND>\n"
       "\n"
       "Commands:\n"
       "  show   Show one remote\n"
       "  prune  Drop stale remotes\n"
       "  help   Print this message or the help of the given subcommand(s)\n"
       "\n"
       "Options:\n"
       "      --verbose  Say more\n"
       "  -h, --help     Print help\n"},
      {&sub(remote, "show"), "tool remote show",
       "Show one remote\n"
       "\n"
       "Usage: tool remote show <NAME> [BRANCH]\n"
       "\n"
       "Arguments:\n"
       "  <NAME>    Remote name\n"
       "  [BRANCH]  Branch to show\n"
       "\n"
       "Options:\n"
       "  -h, --help  Print help\n"},
      {&sub(remote, "prune"), "tool remote prune",
       "Drop stale remotes\n"
       "\n"
       "Usage: tool remote prune\n"
       "\n"
       "Options:\n"
       "  -h, --help  Print help\n"},
      // A long about text replaces the short one and wraps at 100 columns.
      {&sub(kTool, "pick"), "tool pick",
       "Pick an input. One of --file and --url must be given, both are allowed; of --left and "
       "--right at\n"
       "most one may be given, since an entry has only one side to take it from\n"
       "\n"
       "Usage: tool pick [OPTIONS]\n"
       "\n"
       "Options:\n"
       "      --file <FILE>  Read from a file\n"
       "      --url <URL>    Read from a URL\n"
       "      --left         Take the left side\n"
       "      --right        Take the right side\n"
       "  -h, --help         Print help\n"},
  };
  for (const Golden& g : goldens) {
    // The rows share the assertions below, so the path tells which command failed.
    SCOPED_TRACE(g.path);
    EXPECT_EQ(render_help(*g.command, g.path), g.help);
    // The usage line is the one the help shows.
    const std::size_t start = g.help.find("Usage: ");
    // Stops before `substr`, which would throw if the start were `npos`.
    ASSERT_NE(start, std::string_view::npos);
    // The usage line comes back without its newline: the cut runs from `Usage: ` up to the next
    // line break, giving `Usage: tool secret` for the hidden command.
    EXPECT_EQ(render_usage(*g.command, g.path),
              g.help.substr(start, g.help.find('\n', start) - start));
  }
}

}  // namespace
}  // namespace vesk::args
