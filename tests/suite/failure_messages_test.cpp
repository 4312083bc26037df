// Real check bodies fed a wrong parse result: each failure form comes out exactly, located at
// the failing step inside the check.

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include <vesk/checks/failure.hpp>
#include <vesk/checks/runner.hpp>
#include "cli_parse.hpp"

namespace {

using vesk::suite::Argv;
using vesk::suite::Check;
using vesk::suite::Parse;
using vesk::suite::parse_vector;

// Returns a reference into the suite's own list, not a copy, because end_line_of finds a check by
// its address. A name that is not there throws, so a misspelt case cannot pass unnoticed.
const Check& check_named(std::string_view name) {
  for (const Check& check : vesk::suite::checks_in_source_order())
    if (check.name.text == name) return check;
  throw std::invalid_argument("no check named " + std::string(name));
}

// The line where the next check begins, or past the end for the last.
std::size_t end_line_of(const Check& check) {
  // The last check has no successor and gets the largest size_t, so every real line number lies
  // below its end.
  const auto all = vesk::suite::checks_in_source_order();
  for (std::size_t i = 0; i + 1 < all.size(); ++i)
    if (&all[i] == &check) return all[i + 1].name.line;
  return static_cast<std::size_t>(-1);
}

// One row pairs a check with a parse that must break it and the exact message that results. The
// parse is a function without captures, so the words it uses have to be written out in the row.
struct FailureCase {
  std::string_view check;
  Parse wrong;  // what the check is fed instead of the parse of its own vector
  std::string expected;
};

// A parse of another vector stands in for the check's own.
#define WRONG(...) +[](Argv) { return parse_vector({__VA_ARGS__}); }

// A record without a command, which no parse gives: the checks still fail cleanly on one.
vesk::args::Result<vesk::cli::Cli> no_command(Argv) {
  // The result itself is a success that holds an empty command. Unwrapping the result therefore
  // works, and the check fails one step later, on the optional.
  return vesk::cli::Cli{};
}

// A check may appear several times, each time with input that stops it at a different step. For
// example, parse_send fails on the flag when given --deferred, on the optional text when "from" is
// missing, and on the variant when the command is ring.
const FailureCase cases[] = {
    // Refused parse, unwrapped before the variant is looked at.
    {"parse_setup", WRONG("vesk", "setup"),
     "called `Result::unwrap()` on an `Err` value: Error { kind: missing_required_argument, "
     "message: "
     "\"error: the following required arguments were not provided:\\n  <ID>\\n\\nUsage: vesk setup "
     "<ID> [MODE]\\n\\nFor more information, try '--help'.\\n\" }"},
    {"parse_live_start", WRONG("vesk", "live", "start"),
     "called `Result::unwrap()` on an `Err` value: Error { kind: missing_required_argument, "
     "message: "
     "\"error: the following required arguments were not provided:\\n  <ID>\\n\\nUsage: vesk live "
     "start "
     "[OPTIONS] <ID>\\n\\nFor more information, try '--help'.\\n\" }"},
    // Absent command, also inside a pattern assertion.
    {"parse_setup", no_command, "called `Option::unwrap()` on a `None` value"},
    {"parse_gsd_setup", no_command, "called `Option::unwrap()` on a `None` value"},
    // Boolean assertions.
    {"parse_send", WRONG("vesk", "send", "target", "from", "--deferred"),
     "assertion failed: !deferred"},
    {"parse_doctor_fix", WRONG("vesk", "doctor"), "assertion failed: fix"},
    // Equality: text, optional text, number, optional number, list.
    {"parse_setup", WRONG("vesk", "setup", "testid", "wait"),
     "assertion `left == right` failed\n  left: \"wait\"\n right: \"listen\""},
    {"parse_send", WRONG("vesk", "send", "target"),
     "assertion `left == right` failed\n  left: None\n right: Some(\"from\")"},
    {"parse_poll_minimal", WRONG("vesk", "poll", "myid", "--timeout", "600"),
     "assertion `left == right` failed\n  left: 600\n right: 500"},
    {"parse_live_start", WRONG("vesk", "live", "start", "waffle", "--period", "480"),
     "assertion `left == right` failed\n  left: Some(480)\n right: None"},
    {"parse_live_amend_signoff", WRONG("vesk", "live", "amend-signoff", "doyle", "extra work done"),
     "assertion `left == right` failed\n  left: [\"extra work done\"]\n right: [\"extra\", "
     "\"work\", \"done\"]"},
    // Wrong variant, rendering the whole command.
    {"parse_send", WRONG("vesk", "ring", "target", "from"),
     "expected Send, got Ring { target: \"target\", from: Some(\"from\") }"},
    {"parse_live_start", WRONG("vesk", "live", "stop", "myid"),
     "expected Live Start, got Live { command: Stop { id: Some(\"myid\"), all: false } }"},
    {"parse_live_stop", WRONG("vesk", "stop", "myid"),
     "expected Live Stop, got Stop { id: Some(\"myid\"), all: false }"},
    {"parse_live_list", WRONG("vesk", "live", "list", "--verbose"),
     "expected Live List, got Live { command: List { all: false, offline: false, here: false, "
     "verbose: true } }"},
    // Fixed texts.
    {"live_start_pulse_psyche_flag_parses", WRONG("vesk", "live", "start", "doyle"),
     "--pulse-psyche must parse to true"},
    {"live_start_pulse_psyche_default_false",
     WRONG("vesk", "live", "start", "doyle", "--pulse-psyche"),
     "bare start must default pulse_psyche=false"},
    {"live_fork_pulse_psyche_flag_parses", WRONG("vesk", "live", "fork", "src", "new"),
     "--pulse-psyche must parse to true on fork"},
    {"reject_unknown_subcommand", WRONG("vesk", "whoami"),
     "unknown subcommand 'foobar' should fail to parse"},
    // Pattern assertions: any other command, or the right one with a flag on.
    {"parse_list", WRONG("vesk", "list", "--here"),
     "assertion failed: matches!(cli.command.unwrap(), Commands::List\n"
     "    { all: false, offline: false, here: false, verbose: false })"},
    {"parse_list", WRONG("vesk", "whoami"),
     "assertion failed: matches!(cli.command.unwrap(), Commands::List\n"
     "    { all: false, offline: false, here: false, verbose: false })"},
    {"parse_session_resume", WRONG("vesk", "gsd-setup"),
     "assertion failed: matches!(cli.command.unwrap(), Commands::SessionResume)"},
};

// Runs each check body with its wrong parse and catches the Failure it throws, then compares the
// message in full and the place by range. The range is used so that edits inside a check do not
// break this test.
TEST(FailureMessages, EachFormIsExactAndLocatedInTheCheck) {
  for (const FailureCase& c : cases) {
    // Names the row in any failure report, since all rows share the same expectations below.
    SCOPED_TRACE(std::string(c.check) + ": " + c.expected);
    const Check& check = check_named(c.check);
    try {
      check.body(c.wrong);
      // Reached only when the body returned normally, which means that the wrong parse was
      // accepted.
      ADD_FAILURE() << "the check passed";
    } catch (const vesk::checks::Failure& failure) {
      EXPECT_EQ(failure.message(), c.expected);
      EXPECT_STREQ(failure.where().file, "suite/cli_parse.cpp");
      EXPECT_GT(failure.where().line, check.name.line - 1);
      EXPECT_LT(failure.where().line, end_line_of(check));
    }
  }
}

TEST(FailureMessages, TheFallbackPeriodCheckDependsOnTheRuleAlone) {
  // It parses nothing, so no parse result can make it fail.
  EXPECT_NO_THROW(check_named("live_start_default_period_is_480").body(WRONG("vesk", "foobar")));
}

// A body reports failure by throwing, so reaching the return is what makes this a pass. It uses
// the real parser, unlike the cases above.
vesk::checks::RunResult passing() {
  check_named("parse_setup").body(parse_vector);
  return vesk::checks::RunResult::passed();
}

// The body throws at its "!deferred" step, so the runner sees the exception and not the returned
// value. The return is there for the signature.
vesk::checks::RunResult failing() {
  check_named("parse_send").body(WRONG("vesk", "send", "target", "from", "--deferred"));
  return vesk::checks::RunResult::passed();
}

// Sets the three fields that these runs need and leaves the others at their defaults. The name is
// a view, so its text must outlive the entry.
vesk::checks::CheckEntry entry(std::string_view name, vesk::checks::RunResult (*run)()) {
  vesk::checks::CheckEntry e;
  e.name = name;
  e.kind = vesk::checks::CheckKind::integration;
  e.run = run;
  return e;
}

TEST(FailureMessages, AFailingCheckFailsTheRun) {
  const auto pass = entry("parse_setup", passing);
  const auto fail = entry("parse_send", failing);
  // The failing check comes first, so the report also shows that the run goes on to the next check
  // after a failure. The expected text below relies on this order and on the single thread.
  const vesk::checks::CheckEntry* registry[] = {&fail, &pass};
  // Both streams share one temporary file, so the report is read back as a single text in the
  // order it was written. The system deletes the file when it is closed.
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  const std::string_view argv[] = {"cli_parse", "--test-threads=1"};
  const int status = vesk::checks::run(registry, argv, {.out = out, .err = out});
  // Moves back to the start; C also requires a repositioning or a flush between writing to a
  // stream and reading from it.
  std::rewind(out);
  std::string report;
  // The character is held in an int so that EOF stays distinct from every byte value.
  for (int c; (c = std::fgetc(out)) != EOF;) report += static_cast<char>(c);
  std::fclose(out);

  // A run with a failed check has its own exit status, 101, apart from the 0 of a run where all
  // pass.
  EXPECT_EQ(status, 101);
  // The thread number, line and column vary, so they are replaced before the comparison. "(4711)
  // panicked at suite/cli_parse.cpp:88:5:" becomes "(TID) panicked at suite/cli_parse.cpp:L:C:".
  report =
      std::regex_replace(report, std::regex(R"(\(\d+\) panicked at suite/cli_parse\.cpp:\d+:\d+:)"),
                         "(TID) panicked at suite/cli_parse.cpp:L:C:");
  // Matches a time with exactly two decimals, such as "0.03s". A time in another format stays as
  // it is and makes the comparison fail.
  report = std::regex_replace(report, std::regex(R"(finished in \d+\.\d\ds)"), "finished in X.XXs");
  // Compares the whole report, blank lines included, so a change to the runner's layout has to be
  // made here as well.
  EXPECT_EQ(report,
            "\nrunning 2 tests\n"
            "test parse_send ... FAILED\n"
            "test parse_setup ... ok\n"
            "\nfailures:\n\n"
            "---- parse_send stdout ----\n"
            "thread 'parse_send' (TID) panicked at suite/cli_parse.cpp:L:C:\n"
            "assertion failed: !deferred\n"
            "\n"
            "\nfailures:\n"
            "    parse_send\n"
            "\ntest result: FAILED. 1 passed; 1 failed; 0 ignored; 0 measured; 0 filtered out; "
            "finished in X.XXs\n\n");
}

}  // namespace
