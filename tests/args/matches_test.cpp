/*
 * Checks how values are taken out of `Matches` after a real parse with the toy grammar. Taking a
 * value removes it, so the checks depend on their order: `contains` and `source` describe only
 * what is still there. Values of a subcommand sit in a `Matches` of their own, which the tests
 * first take out of the root.
 */
#include <vesk/args/matches.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <vesk/args/parse.hpp>
#include "toy_grammar.hpp"

namespace vesk::args {
namespace {

using toy::Argv;
using toy::kTool;
using Strings = std::vector<std::string>;

TEST(Matches, SubcommandIsReportedByItsDeclaredNameAndCanBeTakenOutOnce) {
  // The alias `a` is typed on purpose; the name reported below is the declared `add`.
  const Argv argv({"-q", "a", "x"});
  auto result = parse(kTool, argv.views);
  ASSERT_TRUE(result) << result.error().debug_string();
  Matches& root = *result;
  EXPECT_EQ(root.subcommand_name(), "add");
  EXPECT_EQ(root.remove_one<bool>("quiet"), true);

  auto add = root.remove_subcommand();
  ASSERT_TRUE(add);
  EXPECT_EQ(add->name, "add");
  // The addresses are compared: the matches refer to the command in the toy tree itself, not to a
  // copy.
  EXPECT_EQ(&add->matches.command(), &toy::sub(kTool, "add"));
  EXPECT_EQ(add->matches.remove_one<std::string>("name"), "x");
  EXPECT_EQ(root.subcommand_name(), std::nullopt);
  EXPECT_FALSE(root.remove_subcommand());
}

TEST(Matches, EachValueIsReadOnceAndOnlyAsItsOwnKind) {
  const Argv argv({"add", "x", "--count", "9", "-f", "--limit", "7", "--path", "p/q"});
  auto result = parse(kTool, argv.views);
  ASSERT_TRUE(result) << result.error().debug_string();
  // Moved into a local because the optional returned by `remove_subcommand` is a temporary that
  // ends with this statement.
  Matches m = std::move(result->remove_subcommand()->matches);

  // Another kind, or an id never declared, reads nothing and leaves the value in place.
  EXPECT_EQ(m.remove_one<std::uint64_t>("name"), std::nullopt);
  EXPECT_EQ(m.remove_one<bool>("name"), std::nullopt);
  EXPECT_EQ(m.remove_one<std::string>("count"), std::nullopt);
  // The kind must match exactly: `count` is a u64, so asking for 32 bits reads nothing although 9
  // would fit.
  EXPECT_EQ(m.remove_one<std::uint32_t>("count"), std::nullopt);
  EXPECT_EQ(m.remove_one<std::string>("force"), std::nullopt);
  EXPECT_EQ(m.remove_one<std::string>("path"), std::nullopt);
  EXPECT_EQ(m.remove_one<std::string>("nosuch"), std::nullopt);
  // Where `remove_one` answers with an empty optional, `remove_many` answers with an empty list.
  EXPECT_TRUE(m.remove_many<std::string>("nosuch").empty());
  EXPECT_FALSE(m.contains("nosuch"));
  EXPECT_EQ(m.source("nosuch"), std::nullopt);

  EXPECT_TRUE(m.contains("name"));
  EXPECT_EQ(m.source("name"), ValueSource::command_line);
  EXPECT_EQ(m.remove_one<std::string>("name"), "x");
  EXPECT_EQ(m.remove_one<std::string>("name"), std::nullopt);
  EXPECT_FALSE(m.contains("name"));
  // The source goes with the last value, so a value already taken looks like an id that was never
  // declared.
  EXPECT_EQ(m.source("name"), std::nullopt);

  EXPECT_EQ(m.remove_one<std::uint64_t>("count"), 9u);
  // A single value may also be read as a list, which then has one element.
  EXPECT_EQ(m.remove_many<std::uint32_t>("limit"), std::vector<std::uint32_t>{7});
  EXPECT_EQ(m.remove_one<std::filesystem::path>("path"), std::filesystem::path("p/q"));
  EXPECT_EQ(m.remove_many<bool>("force"), std::vector<bool>{true});
  EXPECT_FALSE(m.contains("force"));

  // Not given: defaults and false flags are there all the same, marked as such.
  EXPECT_TRUE(m.contains("dry"));
  // The source is asked before the value is taken, since removal would clear it.
  EXPECT_EQ(m.source("dry"), ValueSource::default_value);
  EXPECT_EQ(m.remove_one<bool>("dry"), false);
  EXPECT_EQ(m.source("mode"), ValueSource::default_value);
  EXPECT_EQ(m.remove_one<std::string>("mode"), "listen");
  // Neither given nor defaulted.
  EXPECT_FALSE(m.contains("message"));
  EXPECT_EQ(m.remove_one<std::string>("message"), std::nullopt);
}

TEST(Matches, ManyValuesComeOutInCommandLineOrder) {
  const Argv add_argv({"add", "x", "--tag", "b", "--tag", "a", "--tag", "c"});
  auto add = parse(kTool, add_argv.views);
  ASSERT_TRUE(add) << add.error().debug_string();
  Matches m = std::move(add->remove_subcommand()->matches);
  // One value first, then the rest.
  EXPECT_EQ(m.remove_one<std::string>("tag"), "b");
  EXPECT_EQ(m.remove_many<std::string>("tag"), (Strings{"a", "c"}));
  EXPECT_TRUE(m.remove_many<std::string>("tag").empty());
  EXPECT_FALSE(m.contains("tag"));

  // The list has already begun with `c`, so the later `--` is a word like the others and stays in
  // the result.
  const Argv run_argv({"run", "c", "a", "--", "b"});
  auto run = parse(kTool, run_argv.views);
  ASSERT_TRUE(run) << run.error().debug_string();
  Matches words = std::move(run->remove_subcommand()->matches);
  EXPECT_EQ(words.remove_many<std::string>("words"), (Strings{"c", "a", "--", "b"}));
}

}  // namespace
}  // namespace vesk::args
