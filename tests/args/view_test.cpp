// The public view of a declaration: what help, suggestions and the generators read.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include <vesk/args/builtins.hpp>
#include <vesk/args/display.hpp>
#include <vesk/args/help.hpp>
#include <vesk/args/view.hpp>
#include "toy_grammar.hpp"

namespace vesk::args {
namespace {

using toy::kTool;
using toy::sub;

// Keeps the order of the view, so the tests below check where `help` and `version` land as well as
// that they are there.
std::vector<std::string_view> ids(const Command& command) {
  std::vector<std::string_view> out;
  for (const Arg& arg : arguments(command)) out.push_back(arg.id());
  return out;
}

std::vector<std::string_view> names(const Command& command) {
  std::vector<std::string_view> out;
  for (const Command& shown : shown_subcommands(command)) out.push_back(shown.name());
  return out;
}

// Only the root lists `version` here; `run` and `pick` end with `help`. For `pick`, four declared
// rows plus `help` make five.
TEST(View, ArgumentsAreTheDeclaredOnesThenHelpThenVersionWhereDeclared) {
  EXPECT_EQ(ids(kTool), (std::vector<std::string_view>{"quiet", "help", "version"}));
  EXPECT_EQ(ids(sub(kTool, "run")),
            (std::vector<std::string_view>{"message", "force", "words", "help"}));
  const Arguments args = arguments(sub(kTool, "pick"));
  // An assertion that stops the test, because `args[4]` below needs the fifth entry to exist.
  ASSERT_EQ(args.size(), 5U);
  // Compares addresses: the added entry is the shared `help_option` object itself, so a reader of
  // the view can recognise it by pointer.
  EXPECT_EQ(&args[4], &help_option);
  EXPECT_EQ(args.declared().size(), 4U);
  // A view: the declared rows themselves, not copies.
  EXPECT_EQ(&args[0], &sub(kTool, "pick").args()[0]);
}

// `help` is added only where there are subcommands: `add` has none, so its list is empty rather
// than holding a lone `help`.
TEST(View, ShownSubcommandsLeaveOutHiddenOnesAndEndWithHelp) {
  EXPECT_EQ(names(kTool), (std::vector<std::string_view>{"add", "run", "remote", "pick", "help"}));
  EXPECT_EQ(names(sub(kTool, "remote")), (std::vector<std::string_view>{"show", "prune", "help"}));
  EXPECT_TRUE(shown_subcommands(sub(kTool, "add")).empty());

  // A tree that declares its own `help`, and one whose only subcommand is hidden.
  static constexpr Command own[] = {Command("help").about("Our own"), Command("x").hidden()};
  const Command with_own = Command("t").subcommands(own);
  EXPECT_EQ(names(with_own), (std::vector<std::string_view>{"help"}));
  // The name alone could not tell the declared `help` from the built-in one, so the about text
  // settles which of them is listed.
  EXPECT_EQ(shown_subcommands(with_own).begin()->about(), "Our own");
  static constexpr Command hidden[] = {Command("x").hidden()};
  // Hidden subcommands still count as subcommands: none is shown, yet `help` is.
  EXPECT_EQ(names(Command("t").subcommands(hidden)), (std::vector<std::string_view>{"help"}));
}

TEST(View, UsageItemsAreWhatHelpShowsAfterThePath) {
  struct Case {
    const Command* command;
    std::string text;
    std::vector<UsageItem::Kind> kinds;
  };
  using K = UsageItem::Kind;
  const Case cases[] = {
      {&kTool, "[OPTIONS] [COMMAND]", {K::options, K::subcommand}},
      {&sub(kTool, "add"), "[OPTIONS] <NAME> [MODE]", {K::options, K::positional, K::positional}},
      {&sub(kTool, "run"), "[OPTIONS] [WORDS]...", {K::options, K::positional}},
      {&sub(kTool, "remote"), "[OPTIONS] <COMMAND>", {K::options, K::subcommand}},
      {&sub(sub(kTool, "remote"), "prune"), "", {}},
  };
  for (const Case& c : cases) {
    // Qualified because the variable being declared is already in scope in its own initializer and
    // would hide the function `usage`.
    const Usage usage = args::usage(*c.command);
    EXPECT_EQ(usage.text(), c.text) << c.command->name();
    std::vector<K> kinds;
    for (const UsageItem& item : usage.items) kinds.push_back(item.kind);
    EXPECT_EQ(kinds, c.kinds) << c.command->name();
    const std::string rendered = render_usage(*c.command, "tool x");
    // With no items the line must end right after the path, without a trailing space, as for
    // `prune`.
    EXPECT_EQ(rendered, c.text.empty() ? "Usage: tool x" : "Usage: tool x " + c.text);
  }
  const Usage add = usage(sub(kTool, "add"));
  // Item 0 is `[OPTIONS]`, so the first positional is item 1. Its name comes without brackets; for
  // `[WORDS]...` the closing bracket and the dots are together in `close`.
  EXPECT_EQ(add.items[1].name, "NAME");
  EXPECT_EQ(add.items[1].arg, sub(kTool, "add").find_arg("name"));
  EXPECT_EQ(usage(sub(kTool, "run")).items[1].close, "]...");
}

// `spelling` gives both names, `display` just one: the long name, or the short one where there is
// no long, as for `level`. The placeholder is the value name if set, the choices joined by `|`, or
// else the name in capitals; a flag has none.
TEST(View, SpellingsAndDisplaysNameArgumentsAsHelpAndErrorsDo) {
  struct Case {
    Arg arg;
    std::string spelling;
    std::string display;
  };
  static constexpr std::string_view kinds[] = {"a", "b"};
  const Case cases[] = {
      {help_option, "-h, --help", "--help"},
      {Arg("message").long_name("message").short_name('m'), "-m, --message <MESSAGE>",
       "--message <MESSAGE>"},
      {Arg("level").short_name('l').value_name("N"), "-l <N>", "-l <N>"},
      {Arg("kind").long_name("kind").choices(kinds), "--kind <a|b>", "--kind <a|b>"},
      {Arg("all").long_name("all").kind(ValueKind::flag), "--all", "--all"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(spelling(c.arg).text(), c.spelling);
    EXPECT_EQ(display(c.arg), c.display);
  }
  const Spelling message = spelling(cases[1].arg);
  EXPECT_EQ(message.short_name, "-m");
  EXPECT_EQ(message.long_name, "--message");
  EXPECT_EQ(message.placeholder, "<MESSAGE>");
}

TEST(View, ConflictsHoldBothWays) {
  const Command& add = sub(kTool, "add");
  // The result of `find_arg` is dereferenced unchecked, so `id` must name an argument of `add`.
  const auto of = [&add](std::string_view id) {
    std::vector<std::string_view> out;
    for (const Arg* other : conflicts(add, *add.find_arg(id))) out.push_back(other->id());
    return out;
  };
  EXPECT_EQ(of("force"), std::vector<std::string_view>{"dry"});
  EXPECT_EQ(of("dry"), std::vector<std::string_view>{"force"});
  EXPECT_TRUE(of("message").empty());
}

}  // namespace
}  // namespace vesk::args
