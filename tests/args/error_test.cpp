/*
 * Tests `Error`, the value a failed or informational parse yields, from its named constructors
 * through to its printed form. Errors come either from running words through `parse` with the toy
 * grammar or from calling a constructor directly; `at` then attaches a command and a path, which
 * `message` needs for its usage line. The tests compare the layout for people, the separate pieces
 * for programs, the escaping of odd bytes and the stream each text goes to. Most of them walk a
 * table of cases through one loop, so a new case is usually a new row.
 */
#include <vesk/args/error.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <vesk/args/parse.hpp>
#include <vesk/text/escape.hpp>
#include <vesk/text/shown.hpp>
#include <vesk/text/utf8.hpp>
#include "toy_grammar.hpp"

namespace vesk::args {
namespace {

using toy::Argv;
using toy::kTool;

// The names and statuses are spelled out as literals, so renaming a kind or changing its status
// fails here. The loop sees only the rows listed; a new kind has to be added by hand.
TEST(Error, EveryKindHasAStableNameAndAnExitCode) {
  struct Case {
    ErrorKind kind;
    std::string_view name;
    int exit_code;
  };
  const Case cases[] = {
      {ErrorKind::help_on_missing_arguments, "help_on_missing_arguments", 2},
      {ErrorKind::help_shown, "help_shown", 0},
      {ErrorKind::version_shown, "version_shown", 0},
      {ErrorKind::invalid_subcommand, "invalid_subcommand", 2},
      {ErrorKind::unknown_argument, "unknown_argument", 2},
      {ErrorKind::missing_required_argument, "missing_required_argument", 2},
      {ErrorKind::missing_subcommand, "missing_subcommand", 2},
      {ErrorKind::argument_conflict, "argument_conflict", 2},
      {ErrorKind::value_validation, "value_validation", 2},
      {ErrorKind::too_many_values, "too_many_values", 2},
      {ErrorKind::missing_value, "missing_value", 2},
      {ErrorKind::invalid_utf8, "invalid_utf8", 2},
      {ErrorKind::repeated_argument, "repeated_argument", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(to_string(c.kind), c.name);
    const Error error = Error::custom(c.kind, "x");
    EXPECT_EQ(error.exit_code(), c.exit_code) << c.name;
    // Informational goes with status 0, not with showing help: `help_on_missing_arguments` has
    // status 2 and so must answer false.
    EXPECT_EQ(error.is_informational(), c.exit_code == 0) << c.name;
  }
}

TEST(Error, ParseErrorsShowTheReasonThenTheUsageOfTheCommandConcerned) {
  struct Case {
    // The words after the program name, which `Argv` is given separately.
    std::vector<std::string_view> words;
    ErrorKind kind;
    std::string_view names;  // the reason names what was wrong
    std::string_view usage;
  };
  // The usage belongs to the deepest command entered. `remote show` without its name shows `tool
  // remote show`, `remote --verbose` stops at `tool remote`, and `nosuch`, which enters no
  // command, shows the usage of the tool itself.
  const Case cases[] = {
      {{"add", "x", "--count", "x"},
       ErrorKind::value_validation,
       "'x'",
       "Usage: tool add [OPTIONS] <NAME> [MODE]"},
      // Reached through the alias: the usage still shows the declared name.
      {{"a", "x", "--nope=3"},
       ErrorKind::unknown_argument,
       "'--nope'",
       "Usage: tool add [OPTIONS] <NAME> [MODE]"},
      {{"add"},
       ErrorKind::missing_required_argument,
       "<NAME>",
       "Usage: tool add [OPTIONS] <NAME> [MODE]"},
      {{"add", "x", "--force", "--dry"},
       ErrorKind::argument_conflict,
       "--dry",
       "Usage: tool add [OPTIONS] <NAME> [MODE]"},
      {{"add", "x", "-m"},
       ErrorKind::missing_value,
       "--message",
       "Usage: tool add [OPTIONS] <NAME> [MODE]"},
      {{"remote", "show"},
       ErrorKind::missing_required_argument,
       "<NAME>",
       "Usage: tool remote show <NAME> [BRANCH]"},
      {{"remote", "--verbose"},
       ErrorKind::missing_subcommand,
       "tool remote",
       "Usage: tool remote [OPTIONS] <COMMAND>"},
      {{"nosuch"}, ErrorKind::invalid_subcommand, "'nosuch'", "Usage: tool [OPTIONS] [COMMAND]"},
      {{"run", "--nope"},
       ErrorKind::unknown_argument,
       "'--nope'",
       "Usage: tool run [OPTIONS] [WORDS]..."},
      {{"pick", "--url", "u", "--left", "--right"},
       ErrorKind::argument_conflict,
       "--right",
       "Usage: tool pick [OPTIONS]"},
      {{"pick"},
       ErrorKind::missing_required_argument,
       "--file <FILE>",
       "Usage: tool pick [OPTIONS]"},
      {{"secret", "x"}, ErrorKind::unknown_argument, "'x'", "Usage: tool secret"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.usage);
    // The program is given with its directory, yet the expected usages begin with plain `tool`:
    // only the last part of the path may be shown.
    const Argv argv(c.words, "/usr/bin/tool");
    const auto result = parse(kTool, argv.views);
    // Has to end the test on failure, because the next line reads an error that a successful parse
    // does not have.
    ASSERT_FALSE(result);
    const Error& error = result.error();
    EXPECT_EQ(error.kind(), c.kind);
    // The expected text is built from the error's own reason, so this line fixes the frame around
    // it: the prefix, the blank lines, the usage and the closing hint. The wording of the reason
    // is checked loosely below and exactly in the test of the named constructors.
    EXPECT_EQ(error.message(), "error: " + error.reason() + "\n\n" + std::string(c.usage) +
                                   "\n\nFor more information, try '--help'.\n");
    // The quotes in the expected piece matter: for `--nope=3` it is `'--nope'`, with the closing
    // quote right after the name, so the value must not be quoted as part of the argument.
    EXPECT_NE(error.reason().find(c.names), std::string::npos) << error.reason();
    EXPECT_EQ(error.exit_code(), 2);
  }
}

// The broken inputs differ in how they break: `\xFF` occurs nowhere in UTF-8, `\xC3` is a first
// byte without its second, and `\xE2\x82` lacks the last of three bytes. They stand in a value, a
// long name, a short name and a subcommand, since each is quoted by a different sentence. The
// valid pair `\xC3\xA9` would become invalid if the parser cut the short name after one byte.
TEST(Error, MessagesQuotingInvalidBytesStayValidUtf8) {
  const std::vector<std::string_view> cases[] = {
      {"add", "x", "-m", "a\xFF"},
      {"add", "x", "--count", "\xC3"},
      {"add", "x", "--n\xFFpe"},
      {"add", "x", "-\xC3\xA9"},  // an unknown short that is a two-byte character
      {"add", "x", "-\xC3"},
      {"\xE2\x82"},
  };
  for (const auto& words : cases) {
    const Argv argv(words);
    const auto result = parse(kTool, argv.views);
    ASSERT_FALSE(result);
    EXPECT_TRUE(text::is_valid_utf8(result.error().message())) << result.error().debug_string();
  }
}

TEST(Error, AnErrorShowsTheUsageOfTheCommandItWasMetAt) {
  const Command& add = toy::sub(kTool, "add");
  const Error bare = Error::custom(ErrorKind::unknown_argument, "something went wrong");
  // Without a command there is no usage to show and no hint either, just the prefix, the reason
  // and a line break.
  EXPECT_EQ(bare.message(), "error: something went wrong\n");
  EXPECT_EQ(bare.reason(), "something went wrong");

  // `at` is called on a copy, so `bare` keeps its short form and `laid_out` can be reused below in
  // the same way.
  const Error laid_out = Error(bare).at(add, "tool add");
  EXPECT_EQ(laid_out.kind(), ErrorKind::unknown_argument);
  EXPECT_EQ(laid_out.reason(), "something went wrong");
  EXPECT_EQ(laid_out.path(), "tool add");
  EXPECT_EQ(laid_out.message(),
            "error: something went wrong\n\nUsage: tool add [OPTIONS] <NAME> [MODE]\n\n"
            "For more information, try '--help'.\n");

  // Met again elsewhere, it shows the usage of the new command only.
  EXPECT_EQ(Error(laid_out).at(kTool, "tool").message(),
            "error: something went wrong\n\nUsage: tool [OPTIONS] [COMMAND]\n\n"
            "For more information, try '--help'.\n");

  // Help and version texts of the caller's own are shown as they are.
  for (ErrorKind kind :
       {ErrorKind::help_shown, ErrorKind::version_shown, ErrorKind::help_on_missing_arguments}) {
    // These texts get no prefix, usage or hint even with a command attached.
    // `help_on_missing_arguments` belongs here despite its status 2, so the layout cannot be
    // chosen by exit code.
    EXPECT_EQ(Error::custom(kind, "text\n").at(add, "tool add").message(), "text\n")
        << to_string(kind);
  }
}

TEST(Error, TheNamedConstructorsKeepTheirPieces) {
  // Each names what went wrong in its own words, with the argument as help shows it.
  struct Case {
    Error error;
    ErrorKind kind;
    // Compared whole, unlike in the parse test above: any change of wording, quoting or line
    // breaks shows up.
    std::string_view reason;
  };
  // Quoting depends on the value: `1` stands in single quotes as it is, while `x\xFF` moves to
  // double quotes with its last byte written out as `\xff`. The `true` given to `unknown_argument`
  // is what adds the tip about `--`.
  const Case cases[] = {
      {Error::argument_conflict("--left", "--right"), ErrorKind::argument_conflict,
       "the argument '--left' cannot be used with '--right'"},
      {Error::value_validation("--count <COUNT>", "x\xFF", "a whole number from 0 to 9"),
       ErrorKind::value_validation,
       "invalid value \"x\\xff\" for '--count <COUNT>': expected a whole number from 0 to 9"},
      {Error::missing_value("--tag <TAG>"), ErrorKind::missing_value,
       "a value is required for '--tag <TAG>' but none was supplied"},
      {Error::too_many_values("--force", "1"), ErrorKind::too_many_values,
       "unexpected value '1' for '--force' found; no more were expected"},
      {Error::repeated_argument("--limit <LIMIT>"), ErrorKind::repeated_argument,
       "the argument '--limit <LIMIT>' cannot be used multiple times"},
      {Error::missing_required_argument({"<NAME>", "--url <URL>"}),
       ErrorKind::missing_required_argument,
       "the following required arguments were not provided:\n  <NAME>\n  --url <URL>"},
      {Error::unknown_argument("-x", true), ErrorKind::unknown_argument,
       "unexpected argument '-x' found\n\n  tip: to pass '-x' as a value, use '-- -x'"},
      {Error::invalid_subcommand("nope"), ErrorKind::invalid_subcommand,
       "unrecognized subcommand 'nope'"},
      {Error::missing_subcommand_from_matches(), ErrorKind::missing_subcommand,
       "a subcommand is required but one was not provided"},
      {Error::invalid_subcommand_from_matches("nope"), ErrorKind::invalid_subcommand,
       "the subcommand 'nope' wasn't recognized"},
      {Error::missing_required_argument_from_matches("id"), ErrorKind::missing_required_argument,
       "the following required argument was not provided: id"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.error.kind(), c.kind) << c.reason;
    EXPECT_EQ(c.error.reason(), c.reason);
  }
  // The missing subcommand names the command it was met at, known once it is.
  EXPECT_EQ(Error::missing_subcommand({"show", "prune"}).at(kTool, "tool remote").reason(),
            "'tool remote' requires a subcommand but one was not provided\n"
            "  [subcommands: show, prune, help]");
}

inline constexpr std::string_view kFormats[] = {"plain", "json"};
// Gives the table below an option with a closed set of values: its placeholder becomes
// `<plain|json>`, and a refusal carries the allowed values as `choices`.
inline constexpr Arg kListArgs[] = {Arg("format").long_name("format").choices(kFormats)};
inline constexpr Command kList = Command("list").args(kListArgs);

// What a program reads instead of the message: one case per kind that carries pieces. Pieces a
// kind does not carry stay empty.
TEST(Error, KeepsItsPiecesForProgramsToRead) {
  // The loop compares every field for every case, so a field left at its default is a check that
  // the piece is empty, not a piece that is skipped.
  struct Case {
    std::vector<std::string_view> words;
    ErrorKind kind;
    std::string_view argument;
    // Optional, to keep no value apart from an empty one: `-z` expects nothing, while `--count=`
    // expects an empty string.
    std::optional<std::string_view> value = std::nullopt;
    std::string_view expected = {};
    std::vector<std::string> choices = {};
    std::optional<std::string> suggestion = std::nullopt;
    std::string_view other = {};
    std::vector<std::string> missing = {};
    const Command* command = &kTool;
  };
  // The pieces are not always the words typed: `-f=1` is reported under the long name `--force`,
  // and `-m` as `--message <MESSAGE>`. Unlike the message, `value` keeps its bytes unescaped, so
  // `a\xFF` comes back as it went in. In a conflict the argument given first is `argument` and the
  // later one is `other`. `5x` is refused although it starts with a digit, since the whole word
  // has to be a number.
  const Case cases[] = {
      {.words = {"add", "x", "--forse"},
       .kind = ErrorKind::unknown_argument,
       .argument = "--forse",
       .suggestion = "--force"},
      {.words = {"add", "x", "-z"}, .kind = ErrorKind::unknown_argument, .argument = "-z"},
      {.words = {"ad"},
       .kind = ErrorKind::invalid_subcommand,
       .argument = {},
       .value = "ad",
       .suggestion = "add"},
      {.words = {"pick"},
       .kind = ErrorKind::missing_required_argument,
       .argument = {},
       .missing = {"--file <FILE>", "--url <URL>"}},
      {.words = {"remote", "--verbose"},
       .kind = ErrorKind::missing_subcommand,
       .argument = {},
       .choices = {"show", "prune", "help"}},
      {.words = {"add", "x", "--force", "--dry"},
       .kind = ErrorKind::argument_conflict,
       .argument = "--force",
       .other = "--dry"},
      {.words = {"add", "x", "--count", "5x"},
       .kind = ErrorKind::value_validation,
       .argument = "--count <COUNT>",
       .value = "5x",
       .expected = "a whole number from 0 to 18446744073709551615"},
      // An empty value is a value given.
      {.words = {"add", "x", "--count="},
       .kind = ErrorKind::value_validation,
       .argument = "--count <COUNT>",
       .value = "",
       .expected = "a whole number from 0 to 18446744073709551615"},
      {.words = {"--format", "xml"},
       .kind = ErrorKind::value_validation,
       .argument = "--format <plain|json>",
       .value = "xml",
       .expected = "plain or json",
       .choices = {"plain", "json"},
       .command = &kList},
      {.words = {"add", "x", "-m"},
       .kind = ErrorKind::missing_value,
       .argument = "--message <MESSAGE>"},
      {.words = {"add", "x", "-f=1"},
       .kind = ErrorKind::too_many_values,
       .argument = "--force",
       .value = "1"},
      {.words = {"add", "x", "-m", "a\xFF"},
       .kind = ErrorKind::invalid_utf8,
       .argument = "--message <MESSAGE>",
       .value = "a\xFF"},
      {.words = {"add", "x", "--limit", "1", "--limit", "2"},
       .kind = ErrorKind::repeated_argument,
       .argument = "--limit <LIMIT>"},
  };
  for (const Case& c : cases) {
    const Argv argv(c.words, "tool");
    const auto result = parse(*c.command, argv.views);
    ASSERT_FALSE(result);
    const Error& error = result.error();
    // The cases carry no name of their own, so the error's one-line form tells which of them
    // failed.
    SCOPED_TRACE(error.debug_string());
    EXPECT_EQ(error.kind(), c.kind);
    EXPECT_EQ(error.argument(), c.argument);
    EXPECT_EQ(error.value(), c.value);
    EXPECT_EQ(error.expected(), c.expected);
    // Copied into a vector of strings so that both sides have the same type and a mismatch prints
    // the whole list.
    EXPECT_EQ(std::vector<std::string>(error.choices().begin(), error.choices().end()), c.choices);
    EXPECT_EQ(error.suggestion(), c.suggestion);
    EXPECT_EQ(error.other_argument(), c.other);
    EXPECT_EQ(std::vector<std::string>(error.missing_arguments().begin(),
                                       error.missing_arguments().end()),
              c.missing);
    EXPECT_EQ(error.variable(), "");
  }

  // Met while turning matches into records; the caller's own errors carry no pieces.
  EXPECT_EQ(Error::invalid_subcommand_from_matches("nope").value(), "nope");
  const Error missing = Error::missing_required_argument_from_matches("id");
  // Guards the index on the next line, which would read past the end of an empty list.
  ASSERT_EQ(missing.missing_arguments().size(), 1U);
  EXPECT_EQ(missing.missing_arguments()[0], "id");
  // The kind alone fills nothing in: a custom error of kind `value_validation` still has no
  // argument, value or expected text.
  const Error custom = Error::custom(ErrorKind::value_validation, "bad");
  EXPECT_EQ(custom.argument(), "");
  EXPECT_EQ(custom.value(), std::nullopt);
  EXPECT_EQ(custom.expected(), "");
  EXPECT_TRUE(custom.choices().empty());
  // A suggestion needs the command the error was met at.
  EXPECT_EQ(Error::unknown_argument("--forse").suggestion(), std::nullopt);
  // The candidates come from the command passed to `at`: `add` has `--force`, one letter away from
  // `--forse`. The same error without a command has nothing to compare with.
  EXPECT_EQ(Error::unknown_argument("--forse").at(toy::sub(kTool, "add"), "tool add").suggestion(),
            "--force");
}

// Whether `text` is free of anything a terminal could act on: each of its lines, once the
// styles a message may carry are taken out, needs no escaping.
bool shows_nothing_raw(const std::string& text) {
  // Matches colour and style sequences only, those that end in `m`. A sequence such as `\x1b[2J`
  // ends in `J`, stays in the text and is caught by the check below. Static, so the pattern is
  // compiled once for the many calls.
  static const std::regex kStyle("\x1b\\[[0-9;]*m");
  std::istringstream lines(std::regex_replace(text, kStyle, ""));
  // Checked line by line because a message has line breaks of its own, which must not count as
  // something raw.
  for (std::string line; std::getline(lines, line);)
    if (text::needs_escaping(line)) return false;
  // An empty text also ends up here, so callers look for the escaped word as well.
  return true;
}

// A word or a program name that holds controls, bidirectional controls or bytes that are not
// UTF-8 reaches no message raw, whichever sentence quotes it; ordinary ones stay as they are.
TEST(Error, HostileWordsAndProgramNamesAreShownEscaped) {
  // Covers a title-setting sequence, a screen clear, a bell, a delete, the one-character form of
  // the sequence opener (U+009B), the right-to-left override (U+202E) and bytes that are not
  // UTF-8. Two literals are split in the middle because a hex escape takes every hex digit that
  // follows: in one piece, `\x9b` would swallow the `2`, and `\xae` the `e` of `evil`.
  const std::string hostile[] = {"\x1b]0;owned\a",
                                 "\x1b[2J",
                                 "bell\a",
                                 "del\x7f",
                                 "\xc2\x9b"
                                 "2J",
                                 "\xe2\x80\xae"
                                 "evil",
                                 "\xff\xfe"};
  for (const std::string& word : hostile) {
    // The word goes into the trace quoted, so that a failing test does not send the raw bytes to
    // the terminal either.
    SCOPED_TRACE(text::quoted(word));
    const std::string quoted = text::quoted(word);
    // Drops the quote at each end. Messages often quote the word together with something else, as
    // in `--` plus the word, so only the inside can be searched for.
    const std::string escaped = quoted.substr(1, quoted.size() - 2);  // as messages carry it
    // The word is passed wherever a constructor takes text from outside: as argument, value,
    // subcommand, or an entry in a list of names. A new constructor that quotes such text needs a
    // line here.
    const Error errors[] = {
        Error::unknown_argument("--" + word, true),
        Error::unknown_argument("-" + word, true),
        Error::invalid_subcommand(word),
        Error::value_validation("--count <COUNT>", word, "a number"),
        Error::too_many_values("--force", word),
        Error::invalid_utf8("--tag <TAG>", word),
        Error::invalid_subcommand_from_matches(word),
        Error::argument_conflict(word, word),
        Error::repeated_argument(word),
        Error::missing_value(word),
        Error::missing_required_argument_from_matches(word),
        Error::missing_required_argument({word}),
        Error::missing_subcommand({word}),
    };
    for (const Error& error : errors) {
      // Each error is tried as built and again with the word in its path, which brings the usage
      // line, and for a missing subcommand the reason too, under the same check.
      for (const Error& placed : {error, Error(error).at(kTool, word + " remote")}) {
        for (const bool color : {false, true}) {
          // At a width of 40 the escaped word must still be found in one piece, so a layout that
          // broke lines inside it would fail.
          const std::string message = placed.message(Style{.width = 40, .color = color});
          EXPECT_TRUE(shows_nothing_raw(message)) << placed.debug_string();
          // Needed beside the check above, which a message that simply left the word out would
          // pass.
          EXPECT_NE(message.find(escaped), std::string::npos) << placed.debug_string();
        }
      }
    }
    // The program's name, from argv[0]: in usage lines, help, the version and the path of a
    // command that wants a subcommand.
    const std::vector<std::string_view> vectors[] = {
        {"nosuch"}, {"--help"}, {"--version"}, {"remote", "--verbose"}};
    for (const auto& words : vectors) {
      // None of the words contains a slash, so after `/bin/` the whole word counts as the
      // program's name.
      const Argv argv(words, "/bin/" + word);
      const auto result = parse(kTool, argv.views);
      ASSERT_FALSE(result);
      const std::string message = result.error().message(Style{.color = true});
      EXPECT_TRUE(shows_nothing_raw(message)) << message;
      EXPECT_NE(message.find(escaped), std::string::npos) << message;
    }
  }
  // An ordinary word keeps its message byte for byte: in single quotes, as it is.
  EXPECT_EQ(Error::invalid_subcommand("sënd").reason(), "unrecognized subcommand 'sënd'");
  const Argv argv({"--version"}, "/bin/tööl");
  // The version line takes its name from `argv[0]`, not from the grammar, and letters outside
  // ASCII pass through unescaped.
  EXPECT_EQ(parse(kTool, argv.views).error().message(), "tööl 1.2.3\n");
}

TEST(Error, PrintsItsMessageWhereItBelongsAndSaysWhetherItCould) {
  // Temporary files stand in for the two output streams. They are not terminals, which the colour
  // check below relies on, and they vanish when closed.
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ASSERT_NE(out, nullptr);
  ASSERT_NE(err, nullptr);
  // Returns all that was written so far. The size comes from the current position, so the stream
  // must stand at its end on entry; the final seek restores that, and it also lets the next
  // `print` write after a read, which C streams allow only after repositioning.
  const auto read = [](std::FILE* file) {
    std::string text(static_cast<std::size_t>(std::ftell(file)), '\0');
    std::rewind(file);
    text.resize(std::fread(text.data(), 1, text.size(), file));
    std::fseek(file, 0, SEEK_END);
    return text;
  };
  const Error refusal = Error::invalid_subcommand("nope").at(kTool, "tool");
  // `print` returns an error code, so false means the text was written.
  EXPECT_FALSE(refusal.print(out, err));
  EXPECT_EQ(read(out), "");
  EXPECT_EQ(read(err), refusal.message());

  // Help goes to `out`; a text of the caller's own gets the line break it lacks.
  const Error help = Error::custom(ErrorKind::help_shown, "some help");
  EXPECT_FALSE(help.print(out, err));
  EXPECT_EQ(read(out), "some help\n");
  // Off a terminal the layout is the plain one whatever colour is asked: only colour changes.
  EXPECT_FALSE(refusal.print(out, err, ColorChoice::always));
  // The file still holds the first refusal, so the expected text is the plain message followed by
  // the coloured one.
  EXPECT_EQ(read(err), refusal.message() + refusal.message(Style{.color = true}));
  std::fclose(out);
  std::fclose(err);

  // A stream that cannot be written says why.
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  // `/dev/full` opens normally and refuses every write. A text this short would usually wait in
  // the stream's buffer, so the failure is seen here only if `print` pushes it out before
  // returning.
  EXPECT_EQ(help.print(full, Style{}), std::errc::no_space_on_device);
  std::fclose(full);
  // A null stream is reported as an error code and not dereferenced.
  EXPECT_EQ(help.print(nullptr, Style{}), std::errc::bad_file_descriptor);
}

TEST(Error, DebugStringIsOneLine) {
  const Error error = Error::custom(ErrorKind::missing_value, "no \"value\"\tgiven")
                          .at(toy::sub(kTool, "secret"), "tool secret");
  // Shows the whole laid-out message, usage and hint included, with its quotes, tabs and line
  // breaks escaped. In the literal, `\\\"` stands for a backslash and a quote in the output.
  EXPECT_EQ(error.debug_string(),
            "Error { kind: missing_value, message: \"error: no \\\"value\\\"\\tgiven\\n\\n"
            "Usage: tool secret\\n\\nFor more information, try '--help'.\\n\" }");

  // Here a line break comes from the user's value as well as from the layout; neither may survive
  // as a real one.
  const Argv argv({"add", "x", "-m", "\xFF\n"});
  const auto result = parse(kTool, argv.views);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().debug_string().find('\n'), std::string::npos);
}

}  // namespace
}  // namespace vesk::args
