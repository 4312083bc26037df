// `vesk` (and `cli_parse`'s own command line) as people meet them: run as processes, with their
// streams on pipes, full devices, closed pipes and terminals.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "process.hpp"

namespace {

using vesk::test::Outcome;
using vesk::test::ProcessOptions;
using vesk::test::Sink;

// Nothing of the test's own environment decides how the output looks.
ProcessOptions plain(ProcessOptions options = {}) {
  for (const char* name : {"NO_COLOR", "CLICOLOR_FORCE", "COLUMNS"})
    if (std::none_of(options.env.begin(), options.env.end(),
                     [&](const auto& e) { return e.first == name; }))
      options.env.emplace_back(name, std::nullopt);
  return options;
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
      // Never a hidden command nor an alias; never a far word.
      {{"hook-chek"}, std::nullopt},
      {{"delivr", "x"}, std::nullopt},
      {{"foobar"}, std::nullopt},
      {{"live", "xyzzy"}, std::nullopt},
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

  const Outcome runner = vesk::test::run_program({CLI_PARSE_PATH, "--exakt"}, plain());
  EXPECT_EQ(runner.status, 101);
  EXPECT_NE(runner.err.find("tip: a similar argument exists: '--exact'"), std::string::npos)
      << runner.err;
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

}  // namespace
