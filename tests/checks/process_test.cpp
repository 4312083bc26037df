// The fixture suite run as a process: whole reports, exit statuses, options, broken output.

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support.hpp"

namespace checks_test {
namespace {

// The checks that end their test process or never end, those that only count processes and
// the one that writes megabytes, left out where a test is about others.
const std::vector<std::string> kSkipFaults = {"--skip", "exit::", "--skip", "crash::", "--skip",
                                              "hang::", "--skip", "pid::",  "--skip",  "big::"};
// How many fixture checks the `--skip` prefixes above remove. The shuffle test subtracts it from
// `kFixtureChecks` and expects the 29 checks that its header names. A check added under one of
// these prefixes raises this number; one added elsewhere changes the 29 instead.
constexpr std::size_t kFaultChecks = 35;

// Nine whole names, covering checks that pass, fail in several ways or are ignored. The order here
// has no effect on the report, which follows the fixture's own list: `error::returned` stands
// after `error::int` because it does so there.
const std::vector<std::string> kEveryEnding = {"--exact",
                                               "a",
                                               "b",
                                               "error::runtime",
                                               "error::int",
                                               "error::returned",
                                               "output::then_pass",
                                               "output::then_fail",
                                               "ignored::plain",
                                               "ignored::reason"};

TEST(FixtureReport, MatchesTheLibtestLayoutByteForByte) {
  // One thread fixes the order of the lines, without which a comparison of the whole text could
  // fail by chance.
  const Outcome r = run_fixture({"--exact", "a", "b", "--test-threads", "1"});
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(r.err, "");
  // Thread ids and times differ from run to run, so `masked` puts TID and X.XXs in their place.
  // `filtered_out` is given the number of checks the run selects, here 2, not the number left out.
  EXPECT_EQ(masked(r.out),
            "\nrunning 2 tests\ntest a ... ok\ntest b ... FAILED\n\nfailures:\n\n---- b stdout "
            "----\nthread 'b' (TID) panicked at tests/x.cpp:10:5:\nboom\n\n\nfailures:\n    "
            "b\n\ntest result: FAILED. 1 passed; 1 failed; 0 ignored; 0 measured; " +
                filtered_out(2) + "; finished in X.XXs\n\n");
}

// The failure blocks keep the order of the run, while the closing name list is sorted:
// `error::runtime` has the first block of the three but the last name. The totals account for all
// nine selected checks: 2 passed, 5 failed and 2 ignored.
const std::string kEveryEndingReport =
    "\nrunning 9 tests\n"
    "test a ... ok\n"
    "test b ... FAILED\n"
    "test error::runtime ... FAILED\n"
    "test error::int ... FAILED\n"
    "test error::returned ... FAILED\n"
    "test output::then_pass ... ok\n"
    "test output::then_fail ... FAILED\n"
    "test ignored::plain ... ignored\n"
    "test ignored::reason ... ignored, needs network\n"
    "\nfailures:\n\n"
    "---- b stdout ----\n"
    "thread 'b' (TID) panicked at tests/x.cpp:10:5:\nboom\n\n"
    "---- error::runtime stdout ----\n"
    "thread 'error::runtime' (TID) panicked at tests/x.cpp:20:3:\n"
    "uncaught exception of type std::runtime_error: disk on fire\n\n"
    "---- error::int stdout ----\n"
    "thread 'error::int' (TID) panicked at tests/x.cpp:21:3:\nuncaught exception of type int\n\n"
    "---- error::returned stdout ----\n"
    "thread 'error::returned' (TID) panicked at tests/x.cpp:22:3:\nreturned failure text\n\n"
    "---- output::then_fail stdout ----\n"
    "partial work\nthread 'output::then_fail' (TID) panicked at tests/x.cpp:10:5:\ngave up\n\n"
    "\nfailures:\n"
    "    b\n    error::int\n    error::returned\n    error::runtime\n    output::then_fail\n"
    "\ntest result: FAILED. 2 passed; 5 failed; 2 ignored; 0 measured; " +
    filtered_out(9) +
    "; "
    "finished in X.XXs\n\n";

TEST(FixtureReport, EveryWayToEndInListOrderWithOneThread) {
  // Uses the `--test-threads=1` spelling, where most other tests give the number as a separate
  // argument.
  const Outcome r = run_fixture(with(kEveryEnding, {"--test-threads=1"}));
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(masked(r.out), kEveryEndingReport);
}

TEST(FixtureReport, SameLinesWithSeveralThreads) {
  const Outcome r = run_fixture(with(kEveryEnding, {"--test-threads", "4"}));
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(r.err, "");
  // With four threads the checks may finish in any order, so both texts are compared as sorted
  // lines. That proves the same lines are there but says nothing about their places.
  EXPECT_EQ(sorted_lines(masked(r.out)), sorted_lines(kEveryEndingReport));
  // The sorted name list and the result line close the report whatever the finishing order.
  const std::string tail =
      "\nfailures:\n    b\n    error::int\n    error::returned\n    error::runtime\n    "
      "output::then_fail\n\ntest result: FAILED.";
  EXPECT_NE(r.out.find(tail), std::string::npos) << r.out;
}

TEST(FixtureReport, ExpectedFailuresAndExamplesThatDoNotRun) {
  // Without `--exact` the arguments select by part of the name: five checks under `expect::` and
  // one under `example::`.
  const Outcome r = run_fixture({"expect::", "example::", "--test-threads", "1"});
  EXPECT_EQ(r.status, 101);
  // The three failures differ. `expect::returns` never panicked, so its block has a note and no
  // thread line. `expect::wrong_message` panicked with "boom", which does not contain "zebra".
  // `expect::int` threw a value with no text to search, so its type is shown instead.
  EXPECT_EQ(masked(r.out),
            "\nrunning 6 tests\n"
            "test expect::aborts ... ok\n"
            "test expect::returns ... FAILED\n"
            "test expect::right_message ... ok\n"
            "test expect::wrong_message ... FAILED\n"
            "test expect::int ... FAILED\n"
            "test example::no_run ... ok\n"
            "\nfailures:\n\n"
            "---- expect::returns stdout ----\n"
            "note: test did not panic as expected\n"
            "---- expect::wrong_message stdout ----\n"
            "thread 'expect::wrong_message' (TID) panicked at tests/x.cpp:10:5:\nboom\n"
            "note: panic did not contain expected string\n"
            "      panic message: \"boom\"\n"
            " expected substring: \"zebra\"\n"
            "---- expect::int stdout ----\n"
            "thread 'expect::int' (TID) panicked at tests/x.cpp:54:3:\n"
            "uncaught exception of type int\n"
            "note: expected panic with string value,\n"
            " found non-string value: `int`\n"
            "     expected substring: \"42\"\n"
            "\nfailures:\n"
            "    expect::int\n    expect::returns\n    expect::wrong_message\n"
            "\ntest result: FAILED. 3 passed; 3 failed; 0 ignored; 0 measured; " +
                filtered_out(6) +
                "; "
                "finished in X.XXs\n\n");
}

TEST(FixtureReport, PassingRunExitsZero) {
  // The thread count is left at its default, so the order of the lines is open and only the result
  // line is looked for.
  const Outcome r = run_fixture({"--exact", "a", "output::then_pass", "nap::1"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("\ntest result: ok. 3 passed; 0 failed; 0 ignored; 0 measured; " +
                       filtered_out(3) + "; finished in "),
            std::string::npos)
      << r.out;
}

TEST(FixtureReport, ShowOutputAddsTheSuccessesSection) {
  const Outcome r = run_fixture(
      {"--show-output", "--exact", "a", "output::then_pass", "b", "--test-threads", "1"});
  EXPECT_EQ(r.status, 101);
  // `a` wrote nothing, so it has no output block, but it still appears in the list of successes.
  // The successes come before the failures although `b` finished before `output::then_pass`.
  EXPECT_EQ(masked(r.out),
            "\nrunning 3 tests\ntest a ... ok\ntest b ... FAILED\ntest output::then_pass ... ok\n"
            "\nsuccesses:\n\n---- output::then_pass stdout ----\nhello from a check\n\n"
            "\nsuccesses:\n    a\n    output::then_pass\n"
            "\nfailures:\n\n---- b stdout ----\nthread 'b' (TID) panicked at tests/x.cpp:10:5:\n"
            "boom\n\n\nfailures:\n    b\n"
            "\ntest result: FAILED. 2 passed; 1 failed; 0 ignored; 0 measured; " +
                filtered_out(3) +
                "; "
                "finished in X.XXs\n\n");
}

TEST(FixtureReport, NocaptureWritesStraightThrough) {
  const Outcome r = run_fixture(
      {"--nocapture", "--exact", "output::then_pass", "output::then_fail", "--test-threads", "1"});
  EXPECT_EQ(r.status, 101);
  // What a check writes lands between its "..." and its result word, because nothing holds it
  // back. The failures section has names but no blocks, since the text has already gone out.
  EXPECT_EQ(masked(r.out),
            "\nrunning 2 tests\ntest output::then_pass ... hello from a check\nok\n"
            "test output::then_fail ... partial work\nFAILED\n"
            "\nfailures:\n\nfailures:\n    output::then_fail\n"
            "\ntest result: FAILED. 1 passed; 1 failed; 0 ignored; 0 measured; " +
                filtered_out(2) +
                "; "
                "finished in X.XXs\n\n");
  // The panic message goes to standard error here, where a captured run puts it in the failure
  // block on standard output.
  EXPECT_EQ(masked(r.err),
            "thread 'output::then_fail' (TID) panicked at tests/x.cpp:10:5:\ngave up\n");
}

TEST(FixtureReport, TerseFormat) {
  const std::string expected =
      "\nrunning 3 tests\n.Fi\nfailures:\n\n---- b stdout ----\n"
      "thread 'b' (TID) panicked at tests/x.cpp:10:5:\nboom\n\n\nfailures:\n    b\n"
      "\ntest result: FAILED. 1 passed; 1 failed; 1 ignored; 0 measured; " +
      filtered_out(3) +
      "; "
      "finished in X.XXs\n\n";
  // The short and the long spelling must give the same report, byte for byte after masking.
  for (const char* option : {"-q", "--quiet"}) {
    const Outcome r =
        run_fixture({option, "--exact", "a", "b", "ignored::plain", "--test-threads", "1"});
    EXPECT_EQ(r.status, 101);
    EXPECT_EQ(masked(r.out), expected) << option;
  }
  // An explicit format wins over -q.
  const Outcome r = run_fixture({"-q", "--format", "pretty", "--exact", "a"});
  EXPECT_NE(r.out.find("test a ... ok\n"), std::string::npos) << r.out;
}

TEST(FixtureReport, JsonEvents) {
  const Outcome r = run_fixture({"--format", "json", "--test-threads", "1", "--exact", "a", "b",
                                 "ignored::reason", "output::then_pass"});
  EXPECT_EQ(r.status, 101);
  // The duration in the JSON is a number that changes with each run, so it is replaced by X before
  // the texts are compared.
  const std::string out =
      std::regex_replace(masked(r.out), std::regex(R"("exec_time": [0-9.]+)"), "\"exec_time\": X");
  // `output::then_pass` is reported before `ignored::reason`, against the order of the arguments,
  // because the fixture's list decides. The failed check carries its output in `stdout`; the
  // passing one wrote something too, but without `--show-output` its event doesn't mention it.
  EXPECT_EQ(out,
            R"({ "type": "suite", "event": "started", "test_count": 4 }
{ "type": "test", "event": "started", "name": "a" }
{ "type": "test", "name": "a", "event": "ok" }
{ "type": "test", "event": "started", "name": "b" }
{ "type": "test", "name": "b", "event": "failed", "stdout": "thread 'b' (TID) panicked at tests/x.cpp:10:5:\nboom\n" }
{ "type": "test", "event": "started", "name": "output::then_pass" }
{ "type": "test", "name": "output::then_pass", "event": "ok" }
{ "type": "test", "event": "started", "name": "ignored::reason" }
{ "type": "test", "event": "ignored", "name": "ignored::reason", "message": "needs network" }
{ "type": "suite", "event": "failed", "passed": 2, "failed": 1, "ignored": 1, "measured": 0, "filtered_out": )" +
                std::to_string(kFixtureChecks - 4) + R"(, "exec_time": X }
)");
}

TEST(FixtureCapture, StandardStreamsOfACheckAreItsOutput) {
  // Kept in one list because the same three checks run three times: with `--show-output`, with
  // plain capture and with `--nocapture`.
  const std::vector<std::string> args = {"--exact",
                                         "output::std_streams",
                                         "output::std_cout_pass",
                                         "output::helper_thread",
                                         "--test-threads",
                                         "1"};
  // Captured: in the failure's block in write order, the passing check's only with
  // --show-output; what a thread the check started writes bypasses the capture, but the check
  // ran alone in its test process then, so it is the check's output all the same.
  Outcome r = run_fixture(with(args, {"--show-output"}));
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(masked(r.out),
            "\nrunning 3 tests\n"
            "test output::std_streams ... FAILED\n"
            "test output::std_cout_pass ... ok\n"
            "test output::helper_thread ... ok\n"
            "\nsuccesses:\n\n---- output::std_cout_pass stdout ----\npassing chatter\n\n"
            "---- output::helper_thread stdout ----\nfrom a helper thread\n\n"
            "\nsuccesses:\n    output::helper_thread\n    output::std_cout_pass\n"
            "\nfailures:\n\n---- output::std_streams stdout ----\n"
            "to cout 42\nto cerr\nto clog\nto output\n"
            "thread 'output::std_streams' (TID) panicked at tests/x.cpp:10:5:\nstreams written\n\n"
            "\nfailures:\n    output::std_streams\n"
            "\ntest result: FAILED. 2 passed; 1 failed; 0 ignored; 0 measured; " +
                filtered_out(3) + "; finished in X.XXs\n\n");

  // The same run without `--show-output`: the passing check's text must be gone from the report.
  r = run_fixture(args);
  EXPECT_EQ(r.out.find("passing chatter"), std::string::npos) << r.out;

  // --nocapture: each stream goes where it always goes.
  r = run_fixture(with(args, {"--nocapture"}));
  EXPECT_EQ(r.status, 101);
  EXPECT_NE(r.out.find("test output::std_streams ... to cout 42\nto output\nFAILED\n"
                       "test output::std_cout_pass ... passing chatter\nok\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(masked(r.err),
            "to cerr\nto clog\n"
            "thread 'output::std_streams' (TID) panicked at tests/x.cpp:10:5:\nstreams written\n");
}

// Without supervision the exit guard keeps an ended process from passing for a successful run;
// `_Exit` is out of its reach. (Supervised, each of these fails its check and the run goes on:
// supervision_test.cpp.)
TEST(FixtureExit, UnsupervisedEndingTheProcessFailsTheRun) {
  // `status` is 101 where the guard steps in and 7 where the check's own `_Exit` status gets
  // through. `err` is the whole of standard error, so any extra line would fail the row.
  struct Case {
    const char* check;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {"exit::zero", 101, "error: test exit::zero called exit before the test run finished\n"},
      {"exit::three", 101, "error: test exit::three called exit before the test run finished\n"},
      {"exit::quick", 101,
       "error: test exit::quick called quick_exit before the test run finished\n"},
      {"exit::helper", 101,
       "error: exit was called before the test run finished, by a thread that runs no test\n"},
      // Out of reach: _Exit skips every handler and its status is the process's.
      {"exit::underscore", 7, ""},
  };
  // A run ended this way leaves the threads of finished checks unjoined; under
  // ThreadSanitizer that is a thread leak report, which is not what this test is about.
  const char* tsan = std::getenv("TSAN_OPTIONS");
  ProcessOptions options;
  options.env.emplace_back("TSAN_OPTIONS",
                           std::string(tsan != nullptr ? tsan : "") + " report_thread_leaks=0");
  for (const Case& c : cases) {
    // With one thread the checks come one after another; with three, others may be running when
    // the process ends. The status and the error must be the same in both.
    for (const char* threads : {"1", "3"}) {
      SCOPED_TRACE(std::string(c.check) + " with " + threads + " threads");
      // `--force-run-in-process` keeps the checks in the runner's own process, so that a check
      // that exits takes the whole run with it.
      const Outcome r = run_fixture(
          {"--force-run-in-process", "--exact", "a", c.check, "nap::1", "--test-threads", threads},
          options);
      EXPECT_EQ(r.status, c.status);
      EXPECT_EQ(r.err, c.err);
      // No result line may appear, or a run that was cut short could be read as a finished one.
      EXPECT_EQ(r.out.find("test result:"), std::string::npos) << r.out;
      // Only with one thread is it certain which checks finished before the exit. The output then
      // stops right after the "..." of the check that ended the process, without a newline.
      if (std::string_view(threads) == "1") {
        // The fixture lists nap::1 before exit::...; the report stops at the exit.
        EXPECT_EQ(r.out, "\nrunning 3 tests\ntest a ... ok\ntest nap::1 ... ok\ntest " +
                             std::string(c.check) + " ... ");
      }
    }
  }
}

TEST(FixtureJunit, ReadByAJunitConsumer) {
  // Covers a check that passes quietly, one that passes with output, two that panic, one that is
  // ignored and one that fails without a panic.
  const Outcome r =
      run_fixture({"--format", "junit", "--show-output", "--test-threads", "1", "--exact", "a", "b",
                   "output::then_pass", "output::then_fail", "ignored::reason", "expect::returns"});
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(r.err, "");
  // The report is read back as XML instead of being compared as text. `lint` holds the result of
  // the syntax check, and `found` is a plain listing of what the reader saw in the document.
  const JunitRead read = read_junit(r.out);
  EXPECT_EQ(read.lint.status, 0) << read.lint.err;
  // A panic gives the failure the type "panic" and the panic's message. `expect::returns` failed
  // because no panic came, so its type is "failure" and the message is the note.
  EXPECT_EQ(masked(read.found),
            R"(suite "checks_fixture" tests=6 failures=3 errors=0 skipped=1 time=ok
case "checks_fixture" "a" passed time=ok
case "checks_fixture" "b" failed time=ok
  failure type="panic" message="boom"
  text="thread 'b' (TID) panicked at tests/x.cpp:10:5:\nboom\n"
case "checks_fixture" "output::then_pass" passed time=ok
  system-out="hello from a check\n"
case "checks_fixture" "output::then_fail" failed time=ok
  failure type="panic" message="gave up"
  text="partial work\nthread 'output::then_fail' (TID) panicked at tests/x.cpp:10:5:\ngave up\n"
case "checks_fixture" "ignored::reason" skipped time=ok
  skipped type=null message="needs network"
case "checks_fixture" "expect::returns" failed time=ok
  failure type="failure" message="test did not panic as expected"
  text="note: test did not panic as expected"
)") << r.out;
}

TEST(FixtureJunit, AnyNameAndOutputStayWellFormed) {
  // Markup, a CDATA end, control characters, broken UTF-8, CR and U+FFFF in the name, the
  // message and the output: entities, Control Pictures and U+FFFD in the report.
  Outcome r = run_fixture({"--format", "junit", "xml::"});
  EXPECT_EQ(r.status, 101);
  JunitRead read = read_junit(r.out);
  EXPECT_EQ(read.lint.status, 0) << read.lint.err;
  // A control character is shown by the symbol at 0x2400 plus its code: 0x01 becomes U+2401 and
  // the escape character 0x1b becomes U+241B. Bytes that are not valid UTF-8 become U+FFFD. The
  // name must come out the same in the case's name and in the thread line.
  EXPECT_EQ(masked(read.found),
            R"(suite "checks_fixture" tests=1 failures=1 errors=0 skipped=0 time=ok
case "checks_fixture" "xml::<&>\"]]>\u2401\ufffd" failed time=ok
  failure type="panic" message="expected <x> & \"y\", got ]]>\u2402"
  text="<b>&amp;</b> ]]> \u2401\u241b[31mred\u241b[0m \ufffd\ufffd|\ufffd|\r|\nthread 'xml::<&>\"]]>\u2401\ufffd' (TID) panicked at tests/x.cpp:10:5:\nexpected <x> & \"y\", got ]]>\u2402\n"
)") << r.out;

  // Nothing selected; and every check that ends normally, with several threads and
  // --show-output. What checks write around the capture (C stdio, a helper thread) goes to
  // standard error, not into the document.
  const std::vector<std::vector<std::string>> runs = {
      {"--exact", "nothing"},
      // (stream::dirty changes std::cout's flags, which is a race beside other checks.)
      with(kSkipFaults, {"--skip", "stream::", "--test-threads", "4", "--show-output"}),
  };
  // `r` and `read` are reused, so after the loop they hold the last run. The totals checked below
  // belong to that one, so the run with many checks must stay last in the list.
  for (const auto& args : runs) {
    r = run_fixture(with({"--format", "junit"}, args));
    read = read_junit(r.out);
    EXPECT_EQ(read.lint.status, 0) << read.lint.err << r.out;
    EXPECT_EQ(read.found.find("bad"), std::string::npos) << read.found;
  }
  // The `--skip` prefixes leave 29 checks, and skipping `stream::` removes two more, which gives
  // 27.
  EXPECT_NE(read.found.find("tests=27 failures=11 errors=0 skipped=2"), std::string::npos)
      << read.found;
}

// One command line with the checks it should report. `reported` is in the fixture's order, not
// that of the arguments.
struct SelectionCase {
  std::vector<std::string> args;
  std::vector<std::string> reported;  // in report order
  // The number of checks left out, as the result line prints it. This is the opposite of the
  // argument of `filtered_out()`, which is the number selected.
  std::size_t filtered_out;
};

TEST(FixtureSelection, FiltersSkipAndIgnoredOptions) {
  // A filter matches any part of a name, so "error::r" takes `error::runtime` and
  // `error::returned` but not `error::int`. `--exact` asks for whole names, and it applies to
  // `--skip` as well: `--exact` with `--skip int` leaves `error::int` in, while `--skip
  // error::int` removes it. Ignored checks that are selected count as reported, not as filtered
  // out.
  const SelectionCase cases[] = {
      {{"error::"}, {"error::runtime", "error::int", "error::returned"}, kFixtureChecks - 3},
      {{"error::r", "then_pass"},
       {"error::runtime", "error::returned", "output::then_pass"},
       kFixtureChecks - 3},
      {{"--exact", "error"}, {}, kFixtureChecks},
      {{"--exact", "error::int"}, {"error::int"}, kFixtureChecks - 1},
      {{"error::", "--skip", "int"}, {"error::runtime", "error::returned"}, kFixtureChecks - 2},
      {{"error::", "--skip", "int", "--skip=runtime"}, {"error::returned"}, kFixtureChecks - 1},
      {{"--exact", "error::int", "error::runtime", "--skip", "int"},
       {"error::runtime", "error::int"},
       kFixtureChecks - 2},
      {{"--exact", "error::int", "error::runtime", "--skip", "error::int"},
       {"error::runtime"},
       kFixtureChecks - 1},
      {{"--ignored"}, {"ignored::plain", "ignored::reason"}, kFixtureChecks - 2},
      {{"ignored::", "--include-ignored"},
       {"ignored::plain", "ignored::reason"},
       kFixtureChecks - 2},
      {{"plain", "--include-ignored"}, {"ignored::plain"}, kFixtureChecks - 1},
  };
  for (const SelectionCase& c : cases) {
    const Outcome r = run_fixture(with(c.args, {"--test-threads", "1"}));
    std::string args;
    for (const std::string& a : c.args) args += a + " ";
    SCOPED_TRACE(args);
    std::vector<std::string> reported;
    // Matches the line of a check by the " ... " after its name. The closing "test result:" line
    // has no such dots and is not taken for a check.
    const std::regex line(R"(test (\S+) \.\.\. )");
    for (std::sregex_iterator it(r.out.begin(), r.out.end(), line), end; it != end; ++it) {
      reported.push_back((*it)[1]);
    }
    EXPECT_EQ(reported, c.reported);
    EXPECT_NE(r.out.find("; " + std::to_string(c.filtered_out) + " filtered out;"),
              std::string::npos)
        << r.out;
  }
  // Run with --ignored, the ignored checks run for real: one of them fails.
  const Outcome r = run_fixture({"--ignored", "--test-threads", "1"});
  EXPECT_EQ(r.status, 101);
  EXPECT_NE(r.out.find("test ignored::plain ... FAILED\ntest ignored::reason ... ok\n"),
            std::string::npos)
      << r.out;
}

TEST(FixtureSelection, AnEmptySelectionPassesWarnsOrFailsAsAsked) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* err;
    const char* result;
  };
  const Case cases[] = {
      {{}, 0, "", "test result: ok."},
      {{"--no-tests", "pass"}, 0, "", "test result: ok."},
      {{"--no-tests", "warn"}, 0, "warning: no tests to run\n", "test result: ok."},
      {{"--no-tests=fail"}, 101, "error: no tests to run\n", "test result: FAILED."},
  };
  for (const Case& c : cases) {
    // No check has this name, so nothing is selected and only `--no-tests` decides how the run
    // ends. Without the option the run passes, just as with `pass`.
    const Outcome r = run_fixture(with({"--exact", "renamed_long_ago"}, c.args));
    SCOPED_TRACE(c.args.empty() ? "default" : c.args.back());
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    EXPECT_NE(r.out.find(c.result), std::string::npos) << r.out;
  }
  // A selection that is not empty is not touched by it.
  const Outcome r = run_fixture({"--exact", "a", "--no-tests", "fail"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
}

// The names in the order the report gives them.
std::vector<std::string> reported_names(const std::string& report) {
  std::vector<std::string> names;
  const std::regex line(R"(test (\S+) \.\.\. )");
  for (std::sregex_iterator it(report.begin(), report.end(), line), end; it != end; ++it) {
    names.push_back((*it)[1]);
  }
  return names;
}

TEST(FixtureShuffle, TheSeedDecidesTheOrderAndIsPrinted) {
  // Five checks that are quick to compare by eye, run with one thread so that the order reported
  // is the order the seed gave.
  const std::vector<std::string> five = {
      "--exact", "a", "b", "error::int", "nap::1", "nap::2", "--test-threads", "1"};
  // The order a seed gives is part of the interface: a seed printed by one build replays on
  // another (so no std::shuffle, whose draws differ between standard libraries).
  Outcome r = run_fixture(with(five, {"--shuffle-seed", "1"}));
  // `rfind` with position 0 can match only at the start, so the seed must stand in the very first
  // header line.
  EXPECT_EQ(r.out.rfind("\nrunning 5 tests (shuffle seed: 1)\n", 0), 0u) << r.out;
  EXPECT_EQ(reported_names(r.out),
            (std::vector<std::string>{"error::int", "b", "nap::2", "nap::1", "a"}));
  // `--shuffle` and `--shuffle-seed` may be given together, and the given seed is used. The first
  // run shows that the seed alone is enough to shuffle.
  r = run_fixture(with(five, {"--shuffle", "--shuffle-seed", "2"}));
  EXPECT_EQ(reported_names(r.out),
            (std::vector<std::string>{"b", "nap::1", "nap::2", "error::int", "a"}));

  // A seed that was chosen for the run replays it, with any format.
  const std::vector<std::string> most = with(kSkipFaults, {"--test-threads", "1"});
  // No seed is given, so the run picks one. It can't be known beforehand and is read from the
  // header, which must also name 29 checks.
  r = run_fixture(with(most, {"--shuffle"}));
  std::smatch seed;
  ASSERT_TRUE(
      std::regex_search(r.out, seed, std::regex(R"(running 29 tests \(shuffle seed: (\d+)\)\n)")))
      << r.out;
  const std::string seed_text = seed[1];  // r.out, which `seed` points into, is reused below
  const std::vector<std::string> order = reported_names(r.out);
  // A sorted copy puts equal names next to each other, while `order` stays as it was for the
  // comparison with the replay.
  std::vector<std::string> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  // No name may appear twice. Together with the count on the next line this shows that shuffling
  // neither repeats nor drops a check.
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  EXPECT_EQ(order.size(), kFixtureChecks - kFaultChecks);
  // The same seed over the same selection must give the same order. A different set of `--skip`
  // options would be a different list to shuffle, so `most` is used unchanged.
  r = run_fixture(with(most, {"--shuffle-seed", seed_text}));
  EXPECT_EQ(reported_names(r.out), order);
  // The other formats have no header line, so each carries the seed in a place of its own: a field
  // of the suite's first event in JSON, and a property in JUnit.
  r = run_fixture(with(most, {"--shuffle-seed", seed_text, "--format", "json"}));
  EXPECT_NE(
      r.out.find(R"({ "type": "suite", "event": "started", "test_count": 29, "shuffle_seed": )" +
                 seed_text + " }\n"),
      std::string::npos)
      << r.out;
  r = run_fixture(with(most, {"--shuffle-seed", seed_text, "--format", "junit"}));
  EXPECT_NE(r.out.find("<property name=\"shuffle_seed\" value=\"" + seed_text + "\"/>"),
            std::string::npos)
      << r.out;
}

TEST(FixtureList, NamesOnlyAndJsonLines) {
  Outcome r = run_fixture({"--list", "error::"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "error::runtime: test\nerror::int: test\nerror::returned: test\n\n3 tests, 0 "
            "benchmarks\n");
  // One check gives the singular "1 test", against "3 tests" above. An empty listing, next, has no
  // blank line before its total.
  r = run_fixture({"--list", "--exact", "a"});
  EXPECT_EQ(r.out, "a: test\n\n1 test, 0 benchmarks\n");
  r = run_fixture({"--list", "--exact", "nothing"});
  EXPECT_EQ(r.out, "0 tests, 0 benchmarks\n");
  // The terse listing has the names but no total, so each of its lines stands for one check. `-q`
  // below gives the same form.
  r = run_fixture({"--list", "--format", "terse", "error::", "--skip", "int"});
  EXPECT_EQ(r.out, "error::runtime: test\nerror::returned: test\n");
  r = run_fixture({"--list", "-q", "--exact", "a"});
  EXPECT_EQ(r.out, "a: test\n");

  // `--exact` stands between the two names but applies to both, and the result is in the fixture's
  // order, with `b` first.
  r = run_fixture({"--list", "--format", "json", "ignored::reason", "--exact", "b"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, R"({ "type": "suite", "event": "discovery" }
{ "type": "test", "event": "discovered", "name": "b", "kind": "integration", "ignore": false, "ignore_message": "", "source_path": "tests/x.cpp", "start_line": 2, "start_col": 3, "end_line": 2, "end_col": 4 }
{ "type": "test", "event": "discovered", "name": "ignored::reason", "kind": "integration", "ignore": true, "ignore_message": "needs network", "source_path": "tests/x.cpp", "start_line": 41, "start_col": 3, "end_line": 41, "end_col": 18 }
{ "type": "suite", "event": "completed", "tests": 2, "benchmarks": 0, "total": 2, "ignored": 1 }
)");
}

TEST(FixtureOptions, BadOptionsAreRefusedBeforeAnythingRuns) {
  // Besides bad values there are options without their value, flags given one, an option given
  // twice and two options that exclude each other. The seed 18446744073709551616 is 2 to the power
  // of 64, one more than the largest unsigned 64-bit number, and must be refused, not wrapped
  // round to 0.
  const std::vector<std::vector<std::string>> cases = {
      {"--test-threads", "0"},
      {"--test-threads=0"},
      {"--test-threads", "two"},
      {"--test-threads", "-1"},
      {"--test-threads"},
      {"--format", "xml"},
      {"--color", "sometimes"},
      {"--frobnicate"},
      {"--ignored", "--include-ignored"},
      {"--exact", "a", "--list=yes"},
      {"--format", "json", "--format", "terse"},
      {"--shuffle-seed", "x"},
      {"--shuffle-seed", "-1"},
      {"--shuffle-seed", "18446744073709551616"},
      {"--shuffle-seed"},
      {"--shuffle=yes"},
  };
  for (const auto& args : cases) {
    const Outcome r = run_fixture(args);
    SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
    EXPECT_EQ(r.status, 101);
    // Even the header "running ... tests" must be missing, which shows that the options are
    // checked before the run starts.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("error: ", 0), 0u) << r.err;
  }
  // A single case is looked at more closely: the message must name the option that was wrong,
  // together with its value's placeholder.
  const Outcome r = run_fixture({"--test-threads", "0"});
  EXPECT_NE(r.err.find("'--test-threads <N>'"), std::string::npos) << r.err;
}

TEST(FixtureOptions, HelpGoesToStdout) {
  for (const char* option : {"-h", "--help"}) {
    const Outcome r = run_fixture({option});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // Only a few words are looked for, so the help can be reworded or extended without changing
    // this test.
    for (const char* word : {"Usage:", "--test-threads", "--nocapture", "--format", "FILTER"}) {
      EXPECT_NE(r.out.find(word), std::string::npos) << option << " lacks " << word;
    }
  }
}

TEST(FixtureOutput, UnwritableStdoutFailsCleanly) {
  struct Case {
    Sink to;
    std::vector<std::string> args;
    const char* reason;
  };
  // Writing to a full device fails with "No space left on device", and writing to a pipe that
  // nobody reads fails with "Broken pipe". The second also raises SIGPIPE, which ends a process by
  // default, so the status of 101 shows that the fixture lives on to report the error.
  const Case cases[] = {
      {Sink::dev_full, {"--test-threads", "1"}, "No space left on device"},
      {Sink::dev_full, {"--test-threads", "4"}, "No space left on device"},
      {Sink::dev_full, {"--list"}, "No space left on device"},
      {Sink::dev_full, {"--help"}, "No space left on device"},
      {Sink::dev_full, {"--format", "json"}, "No space left on device"},
      {Sink::closed_pipe, {"--test-threads", "4"}, "Broken pipe"},
      {Sink::closed_pipe, {"--nocapture", "output::"}, "Broken pipe"},
  };
  for (const Case& c : cases) {
    // The time limit turns a run that hangs after a failed write into an ordinary test failure
    // through `timed_out`.
    const Outcome r = run_fixture(c.args, {.stdout_to = c.to, .limit = std::chrono::seconds(30)});
    SCOPED_TRACE(c.args.front());
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, 101);
    // The whole of standard error is compared, so the failure must be reported exactly once, even
    // when four threads are running checks.
    EXPECT_EQ(r.err, std::string("error: failed to write the report: ") + c.reason + "\n");
  }
}

TEST(FixtureOutput, ColourOnlyAroundResultWords) {
  struct Case {
    Sink to;
    const char* color;  // nullptr: the default
    // `nullopt` means that the variable is not set at all, which differs from being set to some
    // value.
    std::optional<std::string> no_color;
    bool colored;
  };
  // `always` gives colour even into a pipe and with NO_COLOR set. `auto` needs a terminal and
  // gives way to NO_COLOR=1, and `never` holds on a terminal too.
  const Case cases[] = {
      {Sink::pipe, nullptr, std::nullopt, false},    {Sink::pipe, "always", "1", true},
      {Sink::terminal, nullptr, std::nullopt, true}, {Sink::terminal, "auto", "", true},
      {Sink::terminal, "auto", "1", false},          {Sink::terminal, "never", std::nullopt, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--exact", "a", "b", "ignored::reason", "--test-threads", "1"};
    // For the default the option is left out altogether, which tests what happens when nobody asks
    // for anything.
    if (c.color != nullptr) args.insert(args.end(), {"--color", c.color});
    const Outcome r = run_fixture(
        args,
        {.stdout_to = c.to, .env = {{"NO_COLOR", c.no_color}}, .limit = std::chrono::seconds(30)});
    SCOPED_TRACE(std::string(c.color ? c.color : "default") +
                 " NO_COLOR=" + c.no_color.value_or("(unset)"));
    EXPECT_EQ(r.status, 101);
    if (c.colored) {
      // The codes are 32 for green, 31 for red and 33 for yellow, with 0 to reset. The reset must
      // follow the result word directly, so that the reason after "ignored" stays uncoloured.
      EXPECT_NE(r.out.find("test a ... \x1b[32mok\x1b[0m\n"), std::string::npos) << r.out;
      EXPECT_NE(r.out.find("test b ... \x1b[31mFAILED\x1b[0m\n"), std::string::npos);
      EXPECT_NE(r.out.find("test ignored::reason ... \x1b[33mignored\x1b[0m, needs network\n"),
                std::string::npos);
      EXPECT_NE(r.out.find("\ntest result: \x1b[31mFAILED\x1b[0m. 1 passed;"), std::string::npos);
    } else {
      // Looks for the escape character itself, so a colour anywhere in the report fails the row,
      // not just one around a result word.
      EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
      EXPECT_NE(r.out.find("test a ... ok\n"), std::string::npos) << r.out;
    }
  }
}

}  // namespace
}  // namespace checks_test
