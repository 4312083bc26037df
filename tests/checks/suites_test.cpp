// Suites as GoogleTest users write them, run as processes: fixtures and their order, failures
// in set-ups and tear-downs located where they stand, suite and environment hooks in the test
// process, parameter and type names, skips in every format, death checks, a listener that
// fails a check, and declarations refused with where they stand.

#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include <vesk/checks/values.hpp>

#include "support.hpp"

namespace checks_test {
namespace {

// The path serves twice: `line_of` looks markers up in it, and it is the file name expected in the
// reports. It must therefore be spelled as the reports spell it, relative to the source root.
const std::string kSource = "tests/checks/suites_main.cpp";

// Gives the place of the line marked `// at: word` as the masked reports show it,
// `tests/checks/suites_main.cpp:LINE:C`. Compare it with text that went through `plain`, since raw
// output has a number where this has C. Looking the line up keeps the tests valid when the suites
// file gains or loses lines.
std::string at(std::string_view word) {
  return kSource + ":" + line_of(kSource, word) + ":C";
}

// The program's path goes in front of `args`, so callers pass just the runner's options and
// filters. `env` carries the SUITES_ variables that switch on the journal or a failing hook in
// that one process.
Outcome run_suites(std::vector<std::string> args,
                   std::vector<std::pair<std::string, std::optional<std::string>>> env = {}) {
  std::vector<std::string> argv{VESK_CHECKS_SUITES};
  argv.insert(argv.end(), args.begin(), args.end());
  vesk::test::ProcessOptions options;
  options.env = std::move(env);
  return run_program(argv, vesk::test::fixed_look(options));
}

// Columns are the compiler's to choose: shown as C. Thread ids and times are masked.
std::string plain(const std::string& report) {
  // The group keeps file and line and drops the column: `x.cpp:12:5` becomes `x.cpp:12:C`.
  // Locations in files that do not end in `.cpp` keep their column.
  static const std::regex kColumn(R"((\.cpp:\d+):\d+)");
  return std::regex_replace(masked(report), kColumn, "$1:C");
}

// The lines of `text` that the journal wrote, in order.
std::vector<std::string> journal_lines(const std::string& text) {
  // A line is kept if it starts with one of these words, so `set_up` admits `set_up_suite` too,
  // while report lines such as `test Journal.first ... ok` drop out. A journal step that starts
  // with another word would be lost here without notice, so add its first word to the list.
  static const std::regex kStep(
      R"(^(environment|listener|set_up|tear_down|fixture|body|Hooked).*$)");
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (std::regex_match(line, kStep)) lines.push_back(line);
  return lines;
}

// One thread makes the order of steps repeatable, and `--nocapture` lets the journal reach
// standard error, where it is read, instead of being held back with each check's output.
TEST(Suites, EachCheckGetsAFreshFixtureInsideItsSuiteAndEnvironment) {
  const Outcome r =
      run_suites({"--nocapture", "--test-threads", "1", "Journal."}, {{"SUITES_JOURNAL", "1"}});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // The vectors are compared whole, so a missing, repeated or moved step fails the test. The
  // suite's set-up comes after the listener has seen the first check start, and its tear-down
  // after the listener has seen the last one end. Environment and suite steps appear once, fixture
  // steps once per check.
  const std::vector<std::string> expected = {
      "environment set_up",
      "listener starting Journal.first",
      "set_up_suite",
      "fixture made",
      "set_up",
      "body first",
      "tear_down",
      "fixture destroyed",
      "listener ending Journal.first",
      "listener starting Journal.second",
      "fixture made",
      "set_up",
      "body second",
      "tear_down",
      "fixture destroyed",
      "listener ending Journal.second",
      "tear_down_suite",
      "environment tear_down",
  };
  EXPECT_EQ(journal_lines(r.err), expected) << r.err;
}

TEST(Suites, FailingStepsFailTheirCheckWhereTheyStandAndTheTearDownStillRuns) {
  // Without `--nocapture` the journal becomes part of each failed check's captured output, so the
  // steps are looked for in the report on standard output.
  const Outcome r = run_suites({"--test-threads", "1", "Steps."}, {{"SUITES_JOURNAL", "1"}});
  EXPECT_EQ(r.status, 101);
  const std::string out = plain(r.out);
  // The body never ran after a failed set-up; the tear-down ran after every body.
  EXPECT_NE(out.find("---- Steps.set_up_fails stdout ----\n"
                     "environment set_up\nlistener starting Steps.set_up_fails\nset_up\n"
                     "tear_down\nlistener ending Steps.set_up_fails\n"
                     "thread 'Steps.set_up_fails' (TID) panicked at " +
                     at("set_up") + ":\nassertion failed: set-up refused\n"),
            std::string::npos)
      << out;
  // This text starts at `set_up`, with no environment line: the environment was set up during the
  // first check and is not set up again for this one. The body ran, and the failure comes from the
  // tear-down after it.
  EXPECT_NE(out.find("set_up\nbody\ntear_down\nlistener ending Steps.tear_down_fails\n"
                     "thread 'Steps.tear_down_fails' (TID) panicked at " +
                     at("tear_down") + ":\nassertion failed: tear-down found a mess\n"),
            std::string::npos)
      << out;
  // This body throws before it journals anything, so `set_up` is followed directly by `tear_down`.
  // The exception itself carries no source position, and the place reported is the check's row in
  // the suite.
  EXPECT_NE(out.find("set_up\ntear_down\nlistener ending Steps.body_throws\n"
                     "thread 'Steps.body_throws' (TID) panicked at " +
                     kSource + ":" + line_of(kSource, "body_throws") +
                     ":C:\nuncaught exception of type std::runtime_error: disk on fire\n"),
            std::string::npos)
      << out;
}

// The suite's hooks run once per test process, from the first check that needs them; what
// they report reaches every check of the suite, or the run.
TEST(Suites, SuiteHooksReachEveryCheckOfTheSuite) {
  // `lines` must each occur in the report on standard output, in any order, while `err` is the
  // whole of standard error.
  struct Case {
    std::string setting;
    int status;
    std::vector<std::string> lines;
    std::string err;
  };
  const std::string set_up = at("suite");
  // An empty setting acts like an unset variable, which gives the plain passing run. In the
  // `tear_down` case both checks have already been reported ok when the hook fails, so the failure
  // belongs to the run: it goes to standard error and still makes the status 101.
  const Case cases[] = {
      {"", 0, {"test Hooked.one ... ok", "test Hooked.two ... ok"}, ""},
      {"fail",
       101,
       {"test Hooked.one ... FAILED", "test Hooked.two ... FAILED",
        "thread 'Hooked.one' (TID) panicked at " + set_up + ":",
        "thread 'Hooked.two' (TID) panicked at " + set_up + ":"},
       ""},
      {"skip",
       0,
       {"test Hooked.one ... ignored, the suite needs a database",
        "test Hooked.two ... ignored, the suite needs a database"},
       ""},
      {"tear_down",
       101,
       {"test Hooked.one ... ok", "test Hooked.two ... ok"},
       "error: the tear-down of suite 'Hooked' failed at " + at("suite_down") +
           ": assertion failed: the suite left a mess\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    const Outcome r = run_suites({"--test-threads", "2", "Hooked."}, {{"SUITES_SUITE", c.setting}});
    EXPECT_EQ(r.status, c.status);
    const std::string out = plain(r.out);
    // The added newline ties the match to the end of the line, so a result with extra words after
    // it does not count.
    for (const std::string& line : c.lines)
      EXPECT_NE(out.find(line + "\n"), std::string::npos) << out;
    // Full equality also proves that a failing or skipping set-up writes nothing to standard
    // error, and that the tear-down error is written once even with two threads.
    EXPECT_EQ(plain(r.err), c.err);
    // The message has to blame the suite's set-up, so that a reader does not take it for a failure
    // in the check's own body.
    if (c.setting == "fail") {
      EXPECT_NE(out.find("the suite's set-up failed: assertion failed: the suite cannot start"),
                std::string::npos);
    }
  }
}

TEST(Suites, TheEnvironmentIsSetUpInEveryTestProcessItsChecksRunIn) {
  // Its thread is there for the checks; after a crash, the fresh test process sets it up again.
  const Outcome crashed =
      run_suites({"--test-threads", "1", "Environment."}, {{"SUITES_CRASH", "1"}});
  EXPECT_EQ(crashed.status, 101);
  EXPECT_NE(crashed.out.find("test Environment.crashes ... FAILED\n"), std::string::npos);
  // `worker_runs` reads the flag that the worker thread sets. The process that had the first
  // worker died of SIGSEGV, so an ok here means that a later process started its own.
  EXPECT_NE(crashed.out.find("test Environment.worker_runs ... ok\n"), std::string::npos)
      << crashed.out;

  // The Files checks never touch the worker, yet a broken environment must fail them and a
  // skipping one must turn them into ignored checks with its reason, leaving the run successful.
  for (const std::string setting : {"fail", "skip"}) {
    SCOPED_TRACE(setting);
    const Outcome r = run_suites({"Files."}, {{"SUITES_ENVIRONMENT", setting}});
    const std::string out = plain(r.out);
    if (setting == "fail") {
      EXPECT_EQ(r.status, 101);
      EXPECT_NE(out.find("panicked at " + at("environment") +
                         ":\nthe environment's set-up failed: assertion failed: the environment "
                         "is broken\n"),
                std::string::npos)
          << out;
    } else {
      EXPECT_EQ(r.status, 0);
      EXPECT_NE(out.find("test Files.reads_beta ... ignored, no environment here\n"),
                std::string::npos)
          << out;
    }
  }
}

TEST(Suites, ParametersAndTypesNameTheirChecks) {
  const Outcome r = run_suites({"--list"});
  EXPECT_EQ(r.status, 0);
  // Without a naming function a parameter's name is its index from 0: Pairs combines 2 bools with
  // 2 ints, so its last check is `/3`. Words names its checks by the value itself. For a typed
  // suite the index follows the suite's name, 0 for `int` and 1 for `double`.
  for (const std::string name :
       {"Numbers.even/0", "Numbers.even/2", "Words.short/ab", "Words.short/abc", "Pairs.positive/3",
        "Zeroed/0.starts_at_zero", "Zeroed/1.starts_at_zero", "Files.reads_alpha",
        "Files.reads_beta"}) {
    EXPECT_NE(r.out.find(name + ": test\n"), std::string::npos) << name;
  }
  // Each is a check of its own: selected, run and reported by its name.
  const Outcome one = run_suites({"--exact", "Numbers.even/2"});
  EXPECT_EQ(one.status, 101);
  EXPECT_NE(plain(one.out).find("test Numbers.even/2 ... FAILED\n"), std::string::npos);
  // Index 2 of {2, 4, 5} is 5, and 5 % 2 is 1, hence left 1 against right 0.
  EXPECT_NE(plain(one.out).find("thread 'Numbers.even/2' (TID) panicked at " + at("even") +
                                ":\nassertion `left == right` failed\n  left: 1\n right: 0\n"),
            std::string::npos)
      << one.out;
  // The suites program declares 30 checks in all, counting each parameter and type, and one was
  // selected. Adding or removing a check there changes the 29.
  EXPECT_NE(one.out.find("1 failed; 0 ignored; 0 measured; 29 filtered out"), std::string::npos)
      << one.out;
}

TEST(Suites, ASkipIsReportedWithItsReasonInEveryFormat) {
  const Outcome pretty = run_suites({"--test-threads", "1", "Skips."});
  EXPECT_EQ(pretty.status, 101);
  // `after_failure` fails an expectation before it skips, and the earlier failure wins: a skip
  // cannot hide it. With one thread the two lines stand next to each other in declaration order.
  EXPECT_NE(pretty.out.find("test Skips.plain ... ignored, not on this machine\n"
                            "test Skips.after_failure ... FAILED\n"),
            std::string::npos)
      << pretty.out;

  const Outcome json = run_suites({"--format", "json", "--exact", "Skips.plain"});
  // Run without its failing neighbour, the skipped check leaves the status at 0.
  EXPECT_EQ(json.status, 0);
  EXPECT_NE(json.out.find(R"({ "type": "test", "event": "ignored", "name": "Skips.plain", )"
                          R"("message": "not on this machine" })"),
            std::string::npos)
      << json.out;

  const Outcome junit = run_suites({"--format", "junit", "--exact", "Skips.plain"});
  EXPECT_EQ(junit.status, 0);
  EXPECT_NE(junit.out.find(R"(<skipped message="not on this machine"/>)"), std::string::npos)
      << junit.out;
  // The search above looks at raw text; here the document as a whole must also be accepted by a
  // reader that finds the skip in it.
  const JunitRead read = read_junit(junit.out);
  EXPECT_EQ(read.lint.status, 0) << read.lint.err;
  EXPECT_NE(read.found.find("skipped"), std::string::npos) << read.found;
}

TEST(Suites, DeathChecksPassOnlyWhenTheCodeEndsItsProcessAsDeclared) {
  const Outcome r = run_suites({"--test-threads", "1", "Deaths."});
  EXPECT_EQ(r.status, 101);
  const std::string out = plain(r.out);
  EXPECT_NE(out.find("test Deaths.abort_and_exit ... ok\n"), std::string::npos) << out;
  // Three ways to miss the declared end: returning normally, ending with the right status but
  // without the wanted message, and letting an exception escape, which does not count as dying.
  // The report adds the stream that the code wrote to, quoted and with its newline escaped, hence
  // the doubled backslashes.
  const std::string expected[] = {
      "panicked at " + at("returns") +
          ":\nthe code did not end its process as expected\n"
          "  expected: dies (killed by a signal, or exits with a status other than 0), writing "
          "\"boom\" to standard error\n"
          "    actual: it returned\n"
          "    stdout: \"fine\\n\"\n",
      "panicked at " + at("message") +
          ":\nthe code did not end its process as expected\n"
          "  expected: exits with status 1, writing \"boom\" to standard error\n"
          "    actual: it ended so, without that on standard error\n"
          "    stderr: \"other\\n\"\n",
      "panicked at " + at("throws") +
          ":\nthe code did not end its process as expected\n"
          "  expected: dies (killed by a signal, or exits with a status other than 0)\n"
          "    actual: it threw an exception of type std::logic_error: no\n",
  };
  for (const std::string& text : expected) EXPECT_NE(out.find(text), std::string::npos) << text;
}

TEST(Suites, AListenerInTheTestProcessFailsTheCheckItWatched) {
  // It watches the whole process, so the checks run one at a time whatever the thread count:
  // each start is followed by its own end.
  const Outcome r = run_suites({"--test-threads", "8", "--format", "json", "Leaks."});
  EXPECT_EQ(r.status, 101);
  const std::string out = plain(r.out);
  EXPECT_NE(out.find(R"({ "type": "test", "event": "started", "name": "Leaks.gives_back" })"
                     "\n"
                     R"({ "type": "test", "name": "Leaks.gives_back", "event": "ok" })"
                     "\n"
                     R"({ "type": "test", "event": "started", "name": "Leaks.keeps" })"),
            std::string::npos)
      << out;
  // `keeps` raises the live count from 0 to 1, and the failure is placed at the listener's own
  // comparison, not in the check's body. In JSON the message is one string, so its line breaks
  // appear as escaped `\n`.
  EXPECT_NE(out.find("panicked at " + at("leak") +
                     ":\\nassertion `left == right` failed: objects leaked\\n  left: 1\\n "
                     "right: 0\\n"),
            std::string::npos)
      << out;
}

TEST(Suites, DeclarationsTheCompilerCannotCheckAreRefusedBeforeTheRun) {
  // Each file compiles by itself, so the clash shows up when the program starts. Standard output
  // must stay empty, which means that no report had begun.
  const Outcome same = run_program({VESK_CHECKS_SAME_NAME});
  EXPECT_EQ(same.status, 101);
  EXPECT_EQ(same.out, "");
  EXPECT_EQ(plain(same.err),
            "error: two checks are named 'twice.same': at tests/checks/same_name_one.cpp:" +
                line_of("tests/checks/same_name_one.cpp", "one") +
                ":C and at tests/checks/same_name_two.cpp:" +
                line_of("tests/checks/same_name_two.cpp", "two") + ":C\n");

  const std::string file = "tests/checks/two_fixtures.cpp";
  // Even `--list` is refused, and both mistakes are reported in one go, so a user need not fix one
  // to learn of the next.
  const Outcome fixtures = run_program({VESK_CHECKS_TWO_FIXTURES, "--list"});
  EXPECT_EQ(fixtures.status, 101);
  EXPECT_EQ(plain(fixtures.err),
            "error: the suite 'Shared' is declared at " + file + ":" + line_of(file, "first") +
                ":C and at " + file + ":" + line_of(file, "second") +
                ":C with different fixtures\nerror: a check of the suite 'Empty' at " + file + ":" +
                line_of(file, "empty") + ":C has an empty name\n");
}

TEST(Values, ListsAreMadeAsGoogleTestsGeneratorsMakeThem) {
  using vesk::checks::combine;
  // The end is excluded: after 9 the next step would be 12, past 10. Equal bounds give an empty
  // list.
  EXPECT_EQ(vesk::checks::range(0, 10, 3), (std::vector<int>{0, 3, 6, 9}));
  EXPECT_EQ(vesk::checks::range(5, 5), std::vector<int>{});
  EXPECT_EQ(vesk::checks::bools(), (std::vector<bool>{false, true}));
  // The first list varies slowest. The Pairs suite uses these same lists, so its `/0` is (false,
  // 1) and its `/3` is (true, 10).
  const std::vector<std::tuple<bool, int>> expected = {
      {false, 1}, {false, 10}, {true, 1}, {true, 10}};
  EXPECT_EQ(combine(vesk::checks::bools(), std::vector<int>{1, 10}), expected);
  // One empty list leaves nothing to pair with, so the whole product is empty.
  EXPECT_TRUE(combine(std::vector<int>{}, std::vector<int>{1}).empty());
}

}  // namespace
}  // namespace checks_test
