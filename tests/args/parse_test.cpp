#include <vesk/args/parse.hpp>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "toy_grammar.hpp"

namespace vesk::args {
namespace {

using namespace std::string_view_literals;
using toy::Argv;
using toy::kTool;

struct Row {
  std::vector<std::string_view> words;
  std::string expected;
};

Row ok(std::initializer_list<std::string_view> words, std::string rendering) {
  return {words, std::move(rendering)};
}

Row fails(std::initializer_list<std::string_view> words, ErrorKind kind) {
  return {words, "!" + std::string(to_string(kind))};
}

std::string show(const std::vector<std::string_view>& words) {
  std::string out = "tool";
  for (std::string_view w : words) out += " [" + std::string(w) + "]";
  return out;
}

TEST(Parse, ArgumentVectorsGiveTheirMatchesOrTheirError) {
  using enum ErrorKind;
  // `*` marks a value standing in from a default; flags not given read false from there.
  const Row rows[] = {
      // Command names and aliases match whole, exactly and case-sensitively.
      ok({"add", "x"}, "quiet=false* add name=x mode=listen* count=5* force=false* dry=false*"),
      ok({"a", "x"}, "quiet=false* add name=x mode=listen* count=5* force=false* dry=false*"),
      fails({"ad", "x"}, invalid_subcommand),
      fails({"addx"}, invalid_subcommand),
      fails({"Add", "x"}, invalid_subcommand),
      fails({"A", "x"}, invalid_subcommand),
      ok({"secret"}, "quiet=false* secret"),
      // Long names likewise: a prefix or another case is unknown.
      fails({"add", "x", "--forc"}, unknown_argument),
      fails({"add", "x", "--FORCE"}, unknown_argument),
      fails({"add", "x", "--forcex"}, unknown_argument),
      // Options belong to the command they follow.
      ok({"-q", "add", "x"}, "quiet=true add name=x mode=listen* count=5* force=false* dry=false*"),
      fails({"add", "x", "-q"}, unknown_argument),

      // Defaults stand in, converted by kind; a value equal to the default is still given.
      ok({"add", "x", "fast", "--count", "7", "-f"},
         "quiet=false* add name=x mode=fast count=7 force=true dry=false*"),
      ok({"add", "x", "--count=5"},
         "quiet=false* add name=x mode=listen* count=5 force=false* "
         "dry=false*"),

      // Positionals fill in declaration order; an optional one without a default is absent.
      ok({"remote", "show", "origin"}, "quiet=false* remote verbose=false* show name=origin"),
      ok({"remote", "show", "origin", "dev"},
         "quiet=false* remote verbose=false* show name=origin branch=dev"),
      fails({"add"}, missing_required_argument),
      fails({"add", "x", "y", "z"}, unknown_argument),
      fails({"secret", "x"}, unknown_argument),

      // A value option takes the next element, whatever it looks like.
      ok({"add", "x", "--message", "-x"},
         "quiet=false* add name=x mode=listen* count=5* force=false* dry=false* message=-x"),
      ok({"add", "x", "--message", "--"},
         "quiet=false* add name=x mode=listen* count=5* force=false* dry=false* message=--"),
      ok({"add", "x", "-m", "--force"},
         "quiet=false* add name=x mode=listen* count=5* force=false* dry=false* message=--force"),
      ok({"add", "x", "-m", "-h"},
         "quiet=false* add name=x mode=listen* count=5* force=false* dry=false* message=-h"),
      fails({"add", "x", "--count", "-5"}, value_validation),
      // Every spelling of a value.
      ok({"add", "x", "--message=hi"},
         "quiet=false* add name=x mode=listen* count=5* force=false* dry=false* message=hi"),
      ok({"add", "x", "--message", "hi"},
         "quiet=false* add name=x mode=listen* count=5* force=false* dry=false* message=hi"),
      ok({"add", "x", "--message=a=b"},
         "quiet=false* add name=x mode=listen* count=5* force=false* dry=false* message=a=b"),
      ok({"add", "x", "--message="},
         "quiet=false* add name=x mode=listen* count=5* force=false* dry=false* message="),
      ok({"add", "x", "-m", "hi"},
         "quiet=false* add name=x mode=listen* count=5* force=false* dry=false* message=hi"),
      ok({"add", "x", "-mhi"},
         "quiet=false* add name=x mode=listen* count=5* force=false* dry=false* message=hi"),
      ok({"add", "x", "-m=hi"},
         "quiet=false* add name=x mode=listen* count=5* force=false* dry=false* message=hi"),
      ok({"add", "x", "-fmhi"},
         "quiet=false* add name=x mode=listen* count=5* force=true dry=false* message=hi"),
      fails({"add", "x", "--message"}, missing_value),
      fails({"add", "x", "-m"}, missing_value),
      fails({"add", "x", "--count"}, missing_value),
      fails({"add", "x", "-f", "-m"}, missing_value),
      // A flag takes no value.
      fails({"add", "x", "--force=x"}, too_many_values),
      fails({"add", "x", "--force="}, too_many_values),
      fails({"add", "x", "-f=x"}, too_many_values),
      // Unknown options.
      fails({"add", "x", "--nope"}, unknown_argument),
      fails({"add", "x", "--nope=1"}, unknown_argument),
      fails({"add", "x", "-z"}, unknown_argument),
      fails({"add", "x", "-fz"}, unknown_argument),
      // A store option at most once; an append option as often as given, in order.
      fails({"add", "x", "--count", "1", "--count", "2"}, repeated_argument),
      fails({"add", "x", "-m", "a", "--message", "b"}, repeated_argument),
      ok({"add", "x", "--tag", "b", "--tag=a", "--tag", "c"},
         "quiet=false* add name=x mode=listen* count=5* force=false* dry=false* tag=[b,a,c]"),

      // `--` ends option recognition: later words are positionals, whatever they look like.
      ok({"add", "--", "--force"},
         "quiet=false* add name=--force mode=listen* count=5* force=false* dry=false*"),
      ok({"add", "x", "--", "-m"},
         "quiet=false* add name=x mode=-m count=5* force=false* dry=false*"),
      ok({"add", "x", "--", "--help"},
         "quiet=false* add name=x mode=--help count=5* force=false* dry=false*"),
      fails({"add", "x", "--", "y", "-f"}, unknown_argument),
      // A lone `-` is a word, not an option.
      ok({"add", "-"}, "quiet=false* add name=- mode=listen* count=5* force=false* dry=false*"),
      // A command that takes only subcommands has no use for `--`.
      fails({"--"}, unknown_argument),
      fails({"--", "add", "x"}, unknown_argument),

      // A trailing list takes every element after its first value as a value of its own.
      ok({"run", "a", "--", "-m", "--force", "b"},
         "quiet=false* run force=false* words=[a,--,-m,--force,b]"),
      ok({"run", "-m", "hi", "--force", "a", "-m", "x"},
         "quiet=false* run message=hi force=true words=[a,-m,x]"),
      ok({"run", "a", "-h", "--help", "help"},
         "quiet=false* run force=false* words=[a,-h,--help,help]"),
      ok({"run", "--", "--force", "-h"}, "quiet=false* run force=false* words=[--force,-h]"),
      ok({"run", "--", "a", "--", "b"}, "quiet=false* run force=false* words=[a,--,b]"),
      ok({"run"}, "quiet=false* run force=false*"),
      fails({"run", "--nope", "a"}, unknown_argument),

      // Nothing after a command that wants arguments shows its help, before any other rule.
      fails({}, help_on_missing_arguments),
      fails({"remote"}, help_on_missing_arguments),
      ok({"-q"}, "quiet=true"),
      fails({"remote", "--verbose"}, missing_subcommand),
      ok({"remote", "--verbose", "show", "o"}, "quiet=false* remote verbose=true show name=o"),
      ok({"remote", "prune"}, "quiet=false* remote verbose=false* prune"),

      // A word naming no subcommand where only subcommands can follow.
      fails({"nosuch"}, invalid_subcommand),
      fails({"remote", "nosuch"}, invalid_subcommand),
      fails({"remote", "--verbose", "show", "o", "dev", "extra"}, unknown_argument),

      // Conflicts, in either order.
      fails({"add", "x", "--force", "--dry"}, argument_conflict),
      fails({"add", "x", "--dry", "-f"}, argument_conflict),
      ok({"add", "x", "--dry"},
         "quiet=false* add name=x mode=listen* count=5* force=false* dry=true"),

      // Text must be UTF-8; a path keeps its bytes unchanged.
      fails({"add", "\xFF"}, invalid_utf8),
      fails({"add", "x", "-m", "\xC3"}, invalid_utf8),
      fails({"add", "x", "--message=\xED\xA0\x80"}, invalid_utf8),
      ok({"add", "x", "-m", "h\xC3\xA9"},
         "quiet=false* add name=x mode=listen* count=5* force=false* dry=false* message=h\xC3\xA9"),
      ok({"add", "x", "--path",
          "a\xFF\xFE"
          "b"},
         "quiet=false* add name=x mode=listen* count=5* path=a\xFF\xFE"
         "b force=false* dry=false*"),
      ok({"add", "x", "--path", "\xC0\x80"sv},
         "quiet=false* add name=x mode=listen* count=5* path=\xC0\x80 force=false* dry=false*"),

      // u64 takes plain decimal digits up to its maximum, nothing else.
      ok({"add", "x", "--count", "0"},
         "quiet=false* add name=x mode=listen* count=0 force=false* dry=false*"),
      ok({"add", "x", "--count", "18446744073709551615"},
         "quiet=false* add name=x mode=listen* count=18446744073709551615 force=false* dry=false*"),
      fails({"add", "x", "--count", "18446744073709551616"}, value_validation),
      fails({"add", "x", "--count", "99999999999999999999"}, value_validation),
      fails({"add", "x", "--count", ""}, value_validation),
      fails({"add", "x", "--count", "+1"}, value_validation),
      fails({"add", "x", "--count", " 1"}, value_validation),
      fails({"add", "x", "--count", "1 "}, value_validation),
      fails({"add", "x", "--count", "-1"}, value_validation),
      fails({"add", "x", "--count", "0x10"}, value_validation),
      fails({"add", "x", "--count", "1e3"}, value_validation),
      fails({"add", "x", "--count", "abc"}, value_validation),
      // u32 likewise, up to its own maximum.
      ok({"add", "x", "--limit", "4294967295"},
         "quiet=false* add name=x mode=listen* count=5* limit=4294967295 force=false* dry=false*"),
      fails({"add", "x", "--limit", "4294967296"}, value_validation),

      // Groups: `input` is required (both members allowed), `side` takes at most one.
      fails({"pick"}, missing_required_argument),
      fails({"pick", "--left"}, missing_required_argument),
      ok({"pick", "--file", "f"}, "quiet=false* pick file=f left=false* right=false*"),
      ok({"pick", "--file", "f", "--url", "u", "--right"},
         "quiet=false* pick file=f url=u left=false* right=true"),
      fails({"pick", "--url", "u", "--left", "--right"}, argument_conflict),

      // Built-ins.
      fails({"-h"}, help_shown),
      fails({"add", "--help"}, help_shown),
      fails({"help", "add"}, help_shown),
      fails({"help", "nosuch"}, invalid_subcommand),
      fails({"--version"}, version_shown),
      fails({"add", "x", "-V"}, unknown_argument),
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(show(row.words));
    const Argv argv(row.words);
    auto result = parse(kTool, argv.views);
    const std::string actual =
        result ? toy::render(*result) : "!" + std::string(to_string(result.error().kind()));
    EXPECT_EQ(actual, row.expected);
  }
}

}  // namespace
}  // namespace vesk::args
