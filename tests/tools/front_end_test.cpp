// `vesk` (and `cli_parse`'s own command line) as people meet them: run as processes, with their
// streams on pipes, full devices, closed pipes and terminals.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <vesk/text/escape.hpp>
#include <vesk/text/shown.hpp>
#include "process.hpp"

namespace {

using vesk::test::Outcome;
using vesk::test::ProcessOptions;
using vesk::test::Sink;

// Nothing of the test's own environment decides how the output looks.
ProcessOptions plain(ProcessOptions options = {}) {
  return vesk::test::fixed_look(std::move(options));
}

Outcome vesk(std::vector<std::string> args, ProcessOptions options = {}) {
  args.insert(args.begin(), VESK_PATH);
  return vesk::test::run_program(args, plain(std::move(options)));
}

std::string without_escapes(const std::string& text) {
  static const std::regex escape("\x1b\\[[0-9;]*m");
  return std::regex_replace(text, escape, "");
}

// The widest line, in characters (each code point counts one).
std::size_t widest_line(const std::string& text) {
  std::size_t widest = 0;
  std::istringstream lines(without_escapes(text));
  for (std::string line; std::getline(lines, line);) {
    const auto width = static_cast<std::size_t>(std::count_if(line.begin(), line.end(), [](char c) {
      return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
    widest = std::max(widest, width);
  }
  return widest;
}

TEST(FrontEnd, EachOutcomeOnItsStreamWithItsStatusAndWriteFailuresReported) {
  struct Case {
    std::vector<std::string> args;
    int status;
    bool on_stdout;  // else on standard error
    std::string start;
  };
  const Case cases[] = {
      {{"--help"}, 0, true, "Redeved vesk messaging for Claude Code\n"},
      {{"--version"}, 0, true, "vesk 1.11.10\n"},
      {{"send", "a", "b"},
       0,
       true,
       "Send { target: \"a\", from: Some(\"b\"), reply_to: None, deferred: false }\n"},
      {{"foobar"}, 2, false, "error: unrecognized subcommand 'foobar'\n"},
      {{"setup"}, 2, false, "error: the following required arguments were not provided:\n"},
      {{}, 2, false, "Redeved vesk messaging for Claude Code\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(bare)" : c.args.front());
    const Outcome normal = vesk(c.args);
    EXPECT_EQ(normal.status, c.status);
    const std::string& shown = c.on_stdout ? normal.out : normal.err;
    EXPECT_TRUE(shown.starts_with(c.start)) << shown;
    EXPECT_EQ(c.on_stdout ? normal.err : normal.out, "");

    // Standard output on a full disk, then with its reader gone.
    for (const Sink sink : {Sink::dev_full, Sink::closed_pipe}) {
      const Outcome failed = vesk(c.args, {.stdout_to = sink});
      if (c.on_stdout) {
        EXPECT_EQ(failed.status, 1);
        EXPECT_EQ(failed.signal, 0);
        EXPECT_TRUE(failed.err.starts_with("vesk: writing to standard output failed: "))
            << failed.err;
      } else {
        EXPECT_EQ(failed.status, c.status);  // nothing goes to standard output
        EXPECT_TRUE(failed.err.starts_with(c.start)) << failed.err;
      }
    }
    // An error that cannot even be shown still fails.
    if (!c.on_stdout) {
      EXPECT_EQ(vesk(c.args, {.stderr_to = Sink::dev_full}).status, c.status);
    }
  }
  EXPECT_NE(vesk({"--help"}, {.stdout_to = Sink::dev_full}).err.find("No space left on device"),
            std::string::npos);
  EXPECT_NE(vesk({"whoami"}, {.stdout_to = Sink::closed_pipe}).err.find("Broken pipe"),
            std::string::npos);
}

TEST(FrontEnd, EveryToolReportsAWriteThatFails) {
  const std::vector<std::vector<std::string>> commands = {
      {VESK_PATH, "--help"},          {VESK_PATH, "send", "a", "b"}, {VESK_GEN_PATH, "--help"},
      {VESK_GEN_PATH, "--reference"}, {VESK_PROBE_PATH, "--help"},   {CLI_PARSE_PATH, "--help"},
      {CLI_PARSE_PATH, "--list"},
  };
  for (const auto& command : commands) {
    SCOPED_TRACE(command[0] + " " + command[1]);
    for (const Sink sink : {Sink::dev_full, Sink::closed_pipe}) {
      const Outcome r = vesk::test::run_program(command, plain({.stdout_to = sink}));
      EXPECT_NE(r.status, 0);
      EXPECT_EQ(r.signal, 0);
      EXPECT_NE(r.err.find(sink == Sink::dev_full ? "No space left on device" : "Broken pipe"),
                std::string::npos)
          << r.err;
    }
  }
}

TEST(FrontEnd, SuggestsTheNearestVisibleName) {
  struct Case {
    std::vector<std::string> args;
    std::optional<std::string> tip;  // none: no tip at all
  };
  const Case cases[] = {
      {{"sned", "x"}, "tip: a similar subcommand exists: 'send'"},
      {{"list", "--verbos"}, "tip: a similar argument exists: '--verbose'"},
      {{"live", "strat"}, "tip: a similar subcommand exists: 'start'"},
      {{"help", "sned"}, "tip: a similar subcommand exists: 'send'"},
      {{"help", "live", "strat"}, "tip: a similar subcommand exists: 'start'"},
      {{"poll", "me", "--timout", "5"}, "tip: a similar argument exists: '--timeout'"},
      {{"Send"}, "tip: a similar subcommand exists: 'send'"},
      {{"hepl"}, "tip: a similar subcommand exists: 'help'"},
      // Edits are counted in characters, not bytes: `ë` is one substitution, as `x` is.
      {{"sënd"}, "tip: a similar subcommand exists: 'send'"},
      {{"sxnd"}, "tip: a similar subcommand exists: 'send'"},
      {{"live", "stärt"}, "tip: a similar subcommand exists: 'start'"},
      {{"list", "--vèrbose"}, "tip: a similar argument exists: '--verbose'"},
      // Never a hidden command nor an alias; never a far word.
      {{"hook-chek"}, std::nullopt},
      {{"delivr", "x"}, std::nullopt},
      {{"foobar"}, std::nullopt},
      {{"live", "xyzzy"}, std::nullopt},
      {{"sëñd"}, std::nullopt},  // two edits in four characters
      // After `--` a word is no option, so no option is suggested for it.
      {{"send", "a", "b", "--", "--deferd"}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args.back());
    const Outcome r = vesk(c.args);
    EXPECT_EQ(r.status, 2);
    if (c.tip) {
      EXPECT_NE(r.err.find("\n\n  " + *c.tip + "\n"), std::string::npos) << r.err;
    } else {
      EXPECT_EQ(r.err.find("tip:"), std::string::npos) << r.err;
    }
  }
  // The kind stays what it was: the unknown command is still refused as one.
  EXPECT_TRUE(vesk({"sned"}).err.starts_with("error: unrecognized subcommand 'sned'"));

  for (const char* word : {"--exakt", "--exäct"}) {
    const Outcome runner = vesk::test::run_program({CLI_PARSE_PATH, word}, plain());
    EXPECT_EQ(runner.status, 101);
    EXPECT_NE(runner.err.find("tip: a similar argument exists: '--exact'"), std::string::npos)
        << runner.err;
  }
}

TEST(FrontEnd, OnATerminalHelpFitsItsWidthAndIsStyled) {
  for (const unsigned short columns : {40, 80, 200}) {
    SCOPED_TRACE(columns);
    const Outcome styled = vesk({"--help"}, {.stdout_to = Sink::terminal, .columns = columns});
    EXPECT_EQ(styled.status, 0);
    EXPECT_NE(styled.out.find("\x1b[1m\x1b[4mUsage:\x1b[0m"), std::string::npos) << styled.out;
    EXPECT_NE(styled.out.find("\x1b[1msend\x1b[0m"), std::string::npos);
    EXPECT_NE(styled.out.find("\x1b[4m[COMMAND]\x1b[0m"), std::string::npos);
    EXPECT_LE(widest_line(styled.out), columns);
    // Wider terminals are used: the long about texts take more than 100 columns at 200.
    if (columns == 200) {
      EXPECT_GT(widest_line(styled.out), 100U);
    }

    const Outcome unstyled = vesk(
        {"--help"}, {.stdout_to = Sink::terminal, .env = {{"NO_COLOR", "1"}}, .columns = columns});
    EXPECT_EQ(unstyled.out.find('\x1b'), std::string::npos) << unstyled.out;
    EXPECT_EQ(unstyled.out, without_escapes(styled.out));
  }
  // COLUMNS overrides the window's width.
  const Outcome narrow =
      vesk({"list", "--help"},
           {.stdout_to = Sink::terminal, .env = {{"COLUMNS", "50"}}, .columns = 200});
  EXPECT_LE(widest_line(narrow.out), 50U) << narrow.out;

  // Errors are styled on a terminal of their own.
  const Outcome error = vesk({"sned"}, {.stderr_to = Sink::terminal});
  EXPECT_EQ(error.status, 2);
  EXPECT_TRUE(error.err.starts_with("\x1b[1m\x1b[31merror:\x1b[0m unrecognized subcommand"))
      << error.err;
  EXPECT_NE(error.err.find("\x1b[1m\x1b[33mtip:\x1b[0m"), std::string::npos) << error.err;
}

TEST(FrontEnd, OffATerminalTheTextIsPlainUnlessStyleIsForced) {
  const Outcome piped = vesk({"--help"}, {.env = {{"COLUMNS", "40"}}});
  EXPECT_EQ(piped.out.find('\x1b'), std::string::npos);
  EXPECT_GT(widest_line(piped.out), 40U);  // COLUMNS is for terminals
  EXPECT_LE(widest_line(piped.out), 100U);

  const Outcome forced = vesk({"--help"}, {.env = {{"CLICOLOR_FORCE", "1"}}});
  EXPECT_NE(forced.out.find("\x1b[1m\x1b[4mUsage:\x1b[0m"), std::string::npos);
  EXPECT_EQ(without_escapes(forced.out), piped.out);
  // NO_COLOR wins over CLICOLOR_FORCE; CLICOLOR_FORCE=0 forces nothing.
  EXPECT_EQ(vesk({"--help"}, {.env = {{"CLICOLOR_FORCE", "1"}, {"NO_COLOR", "1"}}}).out, piped.out);
  EXPECT_EQ(vesk({"--help"}, {.env = {{"CLICOLOR_FORCE", "0"}}}).out, piped.out);
  EXPECT_EQ(
      vesk({"--help"}, {.stdout_to = Sink::terminal, .env = {{"NO_COLOR", "1"}}}).out.find('\x1b'),
      std::string::npos);
}

// Whether `text` holds nothing a terminal could act on: once the styles the tools write are
// taken out, no line holds a control character, a bidirectional control or a byte that is
// not UTF-8.
bool shows_nothing_raw(const std::string& text) {
  std::istringstream lines(without_escapes(text));
  for (std::string line; std::getline(lines, line);)
    if (vesk::text::needs_escaping(line)) return false;
  return true;
}

// `bytes` inside a JSON string, for vesk-probe's input: controls escaped, the rest as it is.
std::string json_body(const std::string& bytes) {
  std::string out;
  for (const char c : bytes) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[(c >> 4) & 0xF];
      out += kHex[c & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

// Every tool's error paths, fed words that would act on a terminal or rearrange the line, as
// arguments and as the program's name: nothing reaches standard output or standard error
// raw, on a terminal (styled) or off one, and each word shows up escaped.
TEST(FrontEnd, NoWordReachesTheTerminalRaw) {
  const std::string words[] = {
      "\x1b]0;owned\a",  // sets the terminal's title
      "\x1b[2J",         // clears the screen
      "bell\a",          // rings
      "del\x7f",         // DEL
      "\xc2\x9b"
      "2J",  // C1: the one-character CSI
      "\xe2\x80\xae"
      "evil",  // right-to-left override
      "\xe2\x81\xa6"
      "x",         // left-to-right isolate
      "\xff\xfe",  // not UTF-8
  };
  struct Case {
    const char* program;
    std::vector<std::string> args;  // `W` stands for the word
    bool word_is_argv0;
    int status;
    bool escaped_form_shown = true;  // false where the answer is JSON, which escapes it again
    std::string input = {};
  };
  const Case cases[] = {
      {VESK_PATH, {"W"}, false, 2},
      {VESK_PATH, {"live", "start", "x", "--period", "W"}, false, 2},
      {VESK_PATH, {"send", "a", "b", "--W"}, false, 2},
      {VESK_PATH, {"sned"}, true, 2},
      {VESK_PATH, {"live"}, true, 2},
      {VESK_PATH, {"--version"}, true, 0},
      {CLI_PARSE_PATH, {"--W"}, false, 101},
      {CLI_PARSE_PATH, {"--format", "W"}, false, 101},
      {CLI_PARSE_PATH, {"--frobnicate"}, true, 101},
      {CLI_PARSE_PATH, {"--help"}, true, 0},
      {VESK_PROBE_PATH, {"W"}, false, 2},
      {VESK_PROBE_PATH, {}, false, 0, false, "[\"W\", \"live\", \"W\"]\n[\"vesk\", \"W\"]\n"},
      {VESK_GEN_PATH, {"--date", "W", "--reference"}, false, 2},
      {VESK_GEN_PATH, {"--W"}, false, 2},
      {VESK_GEN_PATH, {}, true, 2},
      {VESK_GEN_PATH, {"--help"}, true, 0},
  };
  const auto with_word = [](std::string text, const std::string& word) {
    for (std::size_t at = 0; (at = text.find('W', at)) != std::string::npos; at += word.size())
      text.replace(at, 1, word);
    return text;
  };
  for (const std::string& word : words) {
    const std::string quoted = vesk::text::quoted(word);
    const std::string escaped = quoted.substr(1, quoted.size() - 2);
    for (const Case& c : cases) {
      std::vector<std::string> argv = {c.program};
      for (const std::string& arg : c.args) argv.push_back(with_word(arg, word));
      for (const Sink sink : {Sink::pipe, Sink::terminal}) {
        SCOPED_TRACE(std::string(c.program) + " " + (c.args.empty() ? "" : c.args.front()) +
                     (c.word_is_argv0 ? " (as argv[0])" : "") + " " + quoted +
                     (sink == Sink::terminal ? " on a terminal" : " on pipes"));
        ProcessOptions options{.stdout_to = sink, .stderr_to = sink};
        if (c.word_is_argv0) options.argv0 = "/usr/bin/" + word;
        if (!c.input.empty()) options.input = with_word(c.input, json_body(word));
        const Outcome r = vesk::test::run_program(argv, plain(options));
        EXPECT_EQ(r.status, c.status) << r.out << r.err;
        EXPECT_TRUE(shows_nothing_raw(r.out)) << quoted << " " << vesk::text::quoted(r.out);
        EXPECT_TRUE(shows_nothing_raw(r.err)) << quoted << " " << vesk::text::quoted(r.err);
        if (c.escaped_form_shown) {
          EXPECT_NE(without_escapes(r.out + r.err).find(escaped), std::string::npos)
              << r.out << r.err;
        }
      }
    }
  }
}

// The one policy on colour and width, the same for every front end: `vesk`'s help, the
// runner's help and the runner's report. A terminal here is 60 columns wide.
TEST(FrontEnd, OneTerminalPolicyForEveryFrontEnd) {
  using Env = std::vector<std::pair<std::string, std::optional<std::string>>>;
  struct Case {
    const char* what;
    Sink sink;
    Env env;
    bool colored;
    std::size_t widest;                 // help fits this many columns
    std::vector<std::string> option{};  // `--color`, for the front end that has it
  };
  const std::optional<std::string> unset;
  const Case cases[] = {
      {"a terminal", Sink::terminal, {}, true, 60},
      {"TERM=dumb", Sink::terminal, {{"TERM", "dumb"}}, false, 60},
      {"TERM unset", Sink::terminal, {{"TERM", unset}}, false, 60},
      {"NO_COLOR=1", Sink::terminal, {{"NO_COLOR", "1"}}, false, 60},
      {"NO_COLOR empty", Sink::terminal, {{"NO_COLOR", ""}}, true, 60},
      {"CLICOLOR=0", Sink::terminal, {{"CLICOLOR", "0"}}, false, 60},
      {"CLICOLOR=1", Sink::terminal, {{"CLICOLOR", "1"}}, true, 60},
      {"COLUMNS=45", Sink::terminal, {{"COLUMNS", "45"}}, true, 45},
      {"COLUMNS=junk", Sink::terminal, {{"COLUMNS", "junk"}}, true, 60},
      {"TERM=dumb, CLICOLOR_FORCE=1",
       Sink::terminal,
       {{"TERM", "dumb"}, {"CLICOLOR_FORCE", "1"}},
       true,
       60},
      {"a pipe", Sink::pipe, {}, false, 100},
      {"a pipe, COLUMNS=45", Sink::pipe, {{"COLUMNS", "45"}}, false, 100},
      {"a pipe, CLICOLOR_FORCE=1", Sink::pipe, {{"CLICOLOR_FORCE", "1"}}, true, 100},
      {"a pipe, CLICOLOR_FORCE=0", Sink::pipe, {{"CLICOLOR_FORCE", "0"}}, false, 100},
      {"a pipe, CLICOLOR_FORCE=1, NO_COLOR=1",
       Sink::pipe,
       {{"CLICOLOR_FORCE", "1"}, {"NO_COLOR", "1"}},
       false,
       100},
      // The option, where a front end has one, wins over the environment.
      {"--color always, a pipe, NO_COLOR=1",
       Sink::pipe,
       {{"NO_COLOR", "1"}},
       true,
       100,
       {"--color", "always"}},
      {"--color never, a terminal", Sink::terminal, {}, false, 60, {"--color", "never"}},
  };
  struct FrontEnd {
    std::vector<std::string> argv;
    bool help;        // else a report, which is not wrapped
    bool has_option;  // takes `--color`
  };
  const FrontEnd front_ends[] = {
      {{VESK_PATH, "--help"}, true, false},
      {{CLI_PARSE_PATH, "--help"}, true, false},
      {{CLI_PARSE_PATH, "--exact", "reject_unknown_subcommand"}, false, true},
  };
  for (const Case& c : cases) {
    for (const FrontEnd& front_end : front_ends) {
      if (!c.option.empty() && !front_end.has_option) continue;
      SCOPED_TRACE(front_end.argv[0] + " " + front_end.argv[1] + ": " + c.what);
      std::vector<std::string> argv = front_end.argv;
      argv.insert(argv.end(), c.option.begin(), c.option.end());
      const Outcome r =
          vesk::test::run_program(argv, plain({.stdout_to = c.sink, .env = c.env, .columns = 60}));
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.out.find('\x1b') != std::string::npos, c.colored) << r.out;
      if (front_end.help) {
        EXPECT_LE(widest_line(r.out), c.widest) << r.out;
        EXPECT_GT(widest_line(r.out), c.widest - 10) << r.out;  // the width is used, not less
      }
    }
  }
}

}  // namespace
