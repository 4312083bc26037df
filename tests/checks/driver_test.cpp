// The fixture under CI drivers' conventions: shards from GoogleTest's and Bazel's variables and
// the runner's flags, Bazel's test protocol, report files that survive a kill, libtest's flags,
// retries and fail-fast.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.hpp"

namespace checks_test {
namespace {

namespace fs = std::filesystem;

// A folder of its own for a test's files, gone with it.
class Scratch {
 public:
  // The random number in the name keeps tests that run at the same time, in this process or
  // another, out of each other's folders.
  Scratch()
      : path_(fs::temp_directory_path() /
              ("checks_driver_" + std::to_string(std::random_device{}()))) {
    fs::create_directories(path_);
  }
  ~Scratch() { fs::remove_all(path_); }
  // Not copyable: two objects with one path would mean the first to be destroyed deletes the
  // folder under the other.
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  // Gives a string, ready for an argument or an environment value. With an empty name it gives the
  // folder itself, ending in a separator.
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

// A file that cannot be opened reads as an empty string, so a missing report shows up as a failed
// comparison or parse in the caller. Binary mode keeps line breaks as they were written.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names `--list` prints, one "NAME: test" line each.
std::vector<std::string> listed(const std::string& out) {
  std::vector<std::string> names;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    // The suffix ": test" is six characters long, so "nap::1: test" gives "nap::1". Lines without
    // it, such as blank ones, are skipped.
    if (line.ends_with(": test")) names.push_back(line.substr(0, line.size() - 6));
  }
  return names;
}

// The shards of one way of asking for them, taken together: disjoint, the whole list.
void expect_shards_cover(const std::vector<std::string>& all,
                         const std::vector<std::vector<std::string>>& shards) {
  // A multiset, not a set: a check handed to two shards is then counted twice and breaks the
  // comparison, while one that no shard got is missing from it.
  std::multiset<std::string> together;
  for (const auto& shard : shards) {
    EXPECT_FALSE(shard.empty());
    together.insert(shard.begin(), shard.end());
  }
  EXPECT_EQ(together, std::multiset<std::string>(all.begin(), all.end()));
}

TEST(Shards, EachFamilySplitsTheSelectionIntoDisjointShardsThatMakeItUp) {
  const Outcome whole = run_fixture({"--list"});
  const std::vector<std::string> all = listed(whole.out);
  // Stops here if the list is not complete. Otherwise shards that drop the same checks as the
  // whole list would still appear to cover it.
  ASSERT_EQ(all.size(), kFixtureChecks);

  struct Family {
    const char* name;
    const char* total;
    const char* index;
    const char* status;
  };
  const Family kFamilies[] = {
      {"GoogleTest", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"},
      {"Bazel", "TEST_TOTAL_SHARDS", "TEST_SHARD_INDEX", "TEST_SHARD_STATUS_FILE"},
  };
  for (const Family& family : kFamilies) {
    SCOPED_TRACE(family.name);
    // A new folder for each family, so a status file left by the previous one cannot satisfy the
    // check that this one was written.
    const Scratch scratch;
    std::vector<std::vector<std::string>> shards;
    for (int index = 0; index < 3; ++index) {
      const std::string status = scratch / ("status" + std::to_string(index));
      // Each family's total is 3 and its indexes run from 0 to 2. The status file is expected even
      // though `--list` runs no check.
      const Outcome r = run_fixture({"--list"}, {.env = {{family.total, "3"},
                                                         {family.index, std::to_string(index)},
                                                         {family.status, status}}});
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_TRUE(fs::exists(status)) << "the status file tells the driver sharding works";
      shards.push_back(listed(r.out));
    }
    expect_shards_cover(all, shards);
  }

  // The flags, which win over the variables; and the same shard every time.
  std::vector<std::vector<std::string>> shards;
  for (const char* index : {"0", "1"}) {
    // The variables ask for shard 4 of 5, the flags for shards 0 and 1 of 2. Had the variables
    // won, both runs would list the same fifth of the checks and could not cover the whole.
    const Outcome r =
        run_fixture({"--list", "--shard-count", "2", "--shard-index", index},
                    {.env = {{"GTEST_TOTAL_SHARDS", "5"}, {"GTEST_SHARD_INDEX", "4"}}});
    shards.push_back(listed(r.out));
    // The same flags without the variables must give the same names in the same order, which shows
    // both that the variables had no say and that the split is repeatable.
    EXPECT_EQ(listed(run_fixture({"--list", "--shard-count", "2", "--shard-index", index}).out),
              shards.back());
  }
  expect_shards_cover(all, shards);
}

// The split goes by position in the selection, in turns: `a`, `b`, `nap::1` and `nap::2` are at 0
// to 3, and shard 1 of 2 gets positions 1 and 3, `b` and `nap::2`. One thread keeps the result
// lines in that order.
TEST(Shards, ARunRunsItsShardAndCountsTheRestAsFilteredOut) {
  const Outcome r = run_fixture({"--exact", "a", "b", "nap::1", "nap::2", "--test-threads", "1"},
                                {.env = {{"TEST_TOTAL_SHARDS", "2"}, {"TEST_SHARD_INDEX", "1"}}});
  EXPECT_EQ(r.status, 101);
  EXPECT_NE(r.out.find("\nrunning 2 tests\ntest b ... FAILED\ntest nap::2 ... ok\n"),
            std::string::npos)
      << r.out;
  // Two checks ran, so `filtered_out` is given 2; the two that fell to the other shard are counted
  // with those the names left out.
  EXPECT_NE(r.out.find("1 passed; 1 failed; 0 ignored; 0 measured; " + filtered_out(2)),
            std::string::npos)
      << r.out;
}

TEST(Shards, WhatNamesNoShardIsRefused) {
  // In turn: an index equal to the total, though the last valid one is 2 of 3; a total of zero; a
  // total that is no number; a total without an index; a single time where a pair is needed; and a
  // pair whose first time is above its second.
  const std::vector<std::vector<std::pair<std::string, std::optional<std::string>>>> envs = {
      {{"GTEST_TOTAL_SHARDS", "3"}, {"GTEST_SHARD_INDEX", "3"}},
      {{"GTEST_TOTAL_SHARDS", "0"}, {"GTEST_SHARD_INDEX", "0"}},
      {{"TEST_TOTAL_SHARDS", "two"}, {"TEST_SHARD_INDEX", "0"}},
      {{"TEST_TOTAL_SHARDS", "2"}},
      {{"RUST_TEST_TIME_UNIT", "100"}},
      {{"RUST_TEST_TIME_INTEGRATION", "20,10"}},
  };
  for (const auto& env : envs) {
    SCOPED_TRACE(env.front().first);
    // No timing flag is passed, so the time variables are checked even when the run would not use
    // them. Empty standard output shows that the refusal comes before the run prints its first
    // line.
    const Outcome r = run_fixture({"--exact", "a"}, {.env = env});
    EXPECT_EQ(r.status, 101);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("error: ", 0), 0u) << r.err;
  }
  // The same for flags: a count or an index without the other, an index past the end, a count of
  // zero, an unknown report format, a report without a path and a negative number of retries.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--shard-count", "2"},
                                               {"--shard-index", "0"},
                                               {"--shard-count", "2", "--shard-index", "2"},
                                               {"--shard-count", "0", "--shard-index", "0"},
                                               {"--report", "xml:out.xml"},
                                               {"--report", "junit:"},
                                               {"--retries", "-1"}}) {
    const Outcome r = run_fixture(args);
    EXPECT_EQ(r.status, 101) << args.front();
    EXPECT_EQ(r.err.rfind("error: ", 0), 0u) << r.err;
  }
}

TEST(Bazel, TheTestProtocolsVariablesAsBazelSetsThem) {
  const Scratch scratch;
  const std::string xml = scratch / "test.xml";
  const std::string premature = scratch / "premature";
  const std::string status = scratch / "shard_status";
  // The filter in `TESTBRIDGE_TEST_ONLY` applies before the shards are dealt: three checks match
  // `error::`, at positions 0 to 2, and shard 0 of 2 gets 0 and 2. The other way round, the shard
  // would be cut from the whole list and could hold other checks.
  const ProcessOptions bazel{.env = {{"TEST_TOTAL_SHARDS", "2"},
                                     {"TEST_SHARD_INDEX", "0"},
                                     {"TEST_SHARD_STATUS_FILE", status},
                                     {"XML_OUTPUT_FILE", xml},
                                     {"TESTBRIDGE_TEST_ONLY", "error::"},
                                     {"TEST_PREMATURE_EXIT_FILE", premature},
                                     {"TEST_TMPDIR", scratch / ""},
                                     {"TEST_SRCDIR", scratch / ""}}};
  const Outcome r = run_fixture({"--test-threads", "1"}, bazel);
  EXPECT_EQ(r.status, 101);
  // --test_filter picked error::runtime, error::int and error::returned; shard 0 of 2 has the
  // first and the last.
  EXPECT_NE(r.out.find("test error::runtime ... FAILED\ntest error::returned ... FAILED\n"),
            std::string::npos)
      << r.out;
  EXPECT_TRUE(fs::exists(status));
  EXPECT_FALSE(fs::exists(premature)) << "a run that ended cleanly removes it";
  const JunitRead read = read_junit(read_file(xml));
  EXPECT_EQ(read.lint.status, 0) << read.lint.err;
  // The report counts the two checks of this shard, not the three that the filter picked.
  EXPECT_NE(read.found.find("tests=2 failures=2 errors=0 skipped=0"), std::string::npos)
      << read.found;

  // The filter narrows what the command line selects.
  const Outcome narrowed = run_fixture({"error::", "--list", "--format", "terse"},
                                       {.env = {{"TESTBRIDGE_TEST_ONLY", "int"}}});
  // Both conditions must hold: `error::` on the command line matches three checks, and `int`
  // leaves one of them. The terse list has no summary, so the output can be compared whole.
  EXPECT_EQ(narrowed.out, "error::int: test\n");

  // A check that ends the process (without supervision, nothing catches it) leaves the file.
  const Outcome ended = run_fixture({"--force-run-in-process", "--exact", "exit::underscore_zero"},
                                    {.env = {{"TEST_PREMATURE_EXIT_FILE", premature}}});
  // The exit status is 0, the same as for a run that passed, so the file left behind is the only
  // sign of the early end checked here.
  EXPECT_EQ(ended.status, 0);
  EXPECT_TRUE(fs::exists(premature)) << "the driver learns the run ended early";
}

TEST(ReportFiles, TheTerminalGetsThePrettyLinesAndTheFilesTheDocuments) {
  const Scratch scratch;
  const std::string xml = scratch / "report.xml";
  const std::string json = scratch / "report.jsonl";
  const std::string log = scratch / "log";
  // Two `--report` flags and a log file in one run: each destination gets its own format, and the
  // terminal keeps the usual lines.
  const Outcome r =
      run_fixture({"--exact", "a", "b", "output::then_pass", "ignored::reason", "--test-threads",
                   "1", "--report", "junit:" + xml, "--report", "json:" + json, "--logfile", log});
  EXPECT_EQ(r.status, 101);
  EXPECT_NE(r.out.find("test a ... ok\ntest b ... FAILED\n"), std::string::npos) << r.out;

  const std::string document = read_file(xml);
  const JunitRead read = read_junit(document);
  EXPECT_EQ(read.lint.status, 0) << read.lint.err << document;
  // Every check's output, passes included, and when and where the run took place.
  EXPECT_NE(read.found.find("system-out=\"hello from a check\\n\""), std::string::npos)
      << read.found;
  EXPECT_TRUE(
      std::regex_search(document, std::regex(R"(timestamp="\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d")")))
      << document;
  EXPECT_NE(document.find(" hostname=\""), std::string::npos) << document;

  // The log has one line per check, result first, without the reason an ignored check gives. The
  // comparison relies on one thread, which fixes the order.
  EXPECT_EQ(read_file(log), "ok a\nfailed b\nok output::then_pass\nignored ignored::reason\n");
  // Every line is parsed as JSON, so a broken one raises an exception and nothing is printed. The
  // last event belongs to the whole run: it failed, with one failed check, `b`.
  const Outcome lines = run_program({"/usr/bin/python3", "-c",
                                     "import json, sys\n"
                                     "events = [json.loads(l) for l in open(sys.argv[1])]\n"
                                     "print(events[-1]['event'], events[-1]['failed'])",
                                     json});
  EXPECT_EQ(lines.out, "failed 1\n") << lines.err;

  // A file that cannot be written fails the run, after it.
  const Outcome refused = run_fixture({"--exact", "a", "--report", "junit:/nonexistent/x.xml"});
  EXPECT_EQ(refused.status, 101);
  EXPECT_NE(refused.err.find("error: failed to write the report to '/nonexistent/x.xml': "),
            std::string::npos)
      << refused.err;
}

TEST(ReportFiles, ARunKilledPartWayLeavesADocumentThatReads) {
  const Scratch scratch;
  const std::string xml = scratch / "report.xml";
  const std::string json = scratch / "report.jsonl";
  // The last check hangs; the driver gives up on the run and kills it outright.
  const Outcome r = run_fixture({"--exact", "a", "b", "nap::1", "hang::forever", "--test-threads",
                                 "1", "--report", "junit:" + xml, "--report", "json:" + json},
                                {.limit = std::chrono::seconds(2)});
  EXPECT_TRUE(r.timed_out);
  // SIGKILL cannot be caught, so the run gets no chance to finish its files. What they hold must
  // already be complete on disk after each check.
  EXPECT_EQ(r.signal, SIGKILL);
  const JunitRead read = read_junit(read_file(xml));
  EXPECT_EQ(read.lint.status, 0) << read.lint.err;
  // The check that was still running is not counted: three finished, and of those `b` failed.
  EXPECT_NE(read.found.find("tests=3 failures=1 errors=0 skipped=0"), std::string::npos)
      << read.found;
  for (const char* name : {"\"a\" passed", "\"b\" failed", "\"nap::1\" passed"}) {
    EXPECT_NE(read.found.find(name), std::string::npos) << read.found;
  }
  // Counts only lines that carry a result, since a line saying that a check started would
  // otherwise add to the three. Parsing each line also shows that none was cut short.
  const Outcome lines = run_program(
      {"/usr/bin/python3", "-c",
       "import json, sys\nprint(sum(1 for l in open(sys.argv[1]) if 'exec_time' in json.loads(l)"
       " or json.loads(l).get('event') in ('ok', 'failed')))",
       json});
  EXPECT_EQ(lines.out, "3\n") << lines.err;
  // Nothing is left beside the files.
  EXPECT_EQ(
      std::distance(fs::directory_iterator(fs::path(xml).parent_path()), fs::directory_iterator()),
      2);
}

// libtest's flags, as scripts written for it pass them.
TEST(LibtestFlags, AreAcceptedAndDoWhatLibtestDoes) {
  const std::vector<std::string> two = {"--exact", "a", "b", "--test-threads", "1"};
  // The plain and JSON reports of the same two checks serve as the expected text below, so a flag
  // meant to change nothing is compared with a real run. Masking removes what differs between
  // runs, such as the time taken.
  const std::string plain = masked(run_fixture(two).out);
  const std::string json = masked(run_fixture(with(two, {"--format", "json"})).out);
  struct Case {
    std::vector<std::string> args;
    std::string expected;  // the whole report, masked
  };
  // `--test`, alone or with `--bench`, leaves the report as it is, and `-Z unstable-options` is
  // accepted without effect on the JSON. `--bench` alone ignores both checks, as they are tests
  // and not benchmarks, and the run still counts as ok.
  const Case cases[] = {
      {{"--test"}, plain},
      {{"--test", "--bench"}, plain},
      {{"-Z", "unstable-options", "--format", "json"}, json},
      {{"--bench"},
       "\nrunning 2 tests\ntest a ... ignored\ntest b ... ignored\n\ntest result: ok. 0 passed; 0 "
       "failed; 2 ignored; 0 measured; " +
           filtered_out(2) + "; finished in X.XXs\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    EXPECT_EQ(masked(run_fixture(with(two, c.args)).out), c.expected);
  }
  // --no-capture is --nocapture.
  const std::vector<std::string> chatty = {"--exact", "output::then_pass", "--test-threads", "1"};
  EXPECT_EQ(masked(run_fixture(with(chatty, {"--no-capture"})).out),
            masked(run_fixture(with(chatty, {"--nocapture"})).out));
  // --exclude-should-panic leaves out what expects to fail.
  const Outcome excluded = run_fixture({"expect::", "--exclude-should-panic"});
  // Zero is the right number because each check that `expect::` selects is one that expects to
  // fail.
  EXPECT_NE(excluded.out.find("running 0 tests"), std::string::npos) << excluded.out;
}

TEST(LibtestFlags, ReportTimeAndEnsureTime) {
  Outcome r =
      run_fixture({"--exact", "a", "b", "ignored::reason", "--test-threads", "1", "--report-time"});
  EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(test a \.\.\. ok <\d+\.\d{3}s>\n)"))) << r.out;
  EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(test b \.\.\. FAILED <\d+\.\d{3}s>\n)")))
      << r.out;
  // The line break directly after the reason shows that an ignored check gets no time, even with
  // `--report-time`.
  EXPECT_NE(r.out.find("test ignored::reason ... ignored, needs network\n"), std::string::npos);
  r = run_fixture({"--exact", "a", "--report-time", "--format", "json"});
  EXPECT_TRUE(std::regex_search(
      r.out,
      std::regex(R"(\{ "type": "test", "name": "a", "event": "ok", "exec_time": [0-9.]+ \})")))
      << r.out;

  // nap::1 sleeps 50 ms: over an integration check's limit of 10 ms here, not over 1 s.
  const ProcessOptions tight{.env = {{"RUST_TEST_TIME_INTEGRATION", "5,10"}}};
  // `a` stays under the limit and passes, so the one failure in the counts below is `nap::1`,
  // whose body itself succeeds.
  r = run_fixture({"--exact", "a", "nap::1", "--test-threads", "1", "--ensure-time"}, tight);
  EXPECT_EQ(r.status, 101);
  EXPECT_TRUE(std::regex_search(
      r.out, std::regex(R"(test nap::1 \.\.\. FAILED \(time limit exceeded\) <0\.\d{3}s>\n)")))
      << r.out;
  // Checks that ran too long are listed under a heading of their own, apart from those that failed
  // by themselves.
  EXPECT_NE(r.out.find("\nfailures (time limit exceeded):\n    nap::1\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("1 passed; 1 failed;"), std::string::npos) << r.out;
  r = run_fixture({"--exact", "nap::1", "--ensure-time", "--format", "json"}, tight);
  EXPECT_NE(r.out.find(R"("event": "failed", "exec_time": )"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(R"(, "reason": "time limit exceeded" })"), std::string::npos) << r.out;
  // Without the variable the default limits apply, and the same 50 ms pass.
  r = run_fixture({"--exact", "a", "nap::1", "--ensure-time"});
  EXPECT_EQ(r.status, 0) << r.out;
}

TEST(Retries, ACheckThatPassesOnARetryIsFlakyAndTheRunPasses) {
  const Scratch scratch;
  const std::string xml = scratch / "report.xml";
  // The marker file carries state from one try to the next: `flaky::once` fails while it is absent
  // and passes once a first try has left it there. It must therefore be removed before each
  // further run that is to fail first.
  const ProcessOptions marked{.env = {{"CHECKS_FIXTURE_MARKER", scratch / "marker"}}};
  // Two retries allow up to three tries. The second one passes, so the third is not needed.
  Outcome r = run_fixture({"--exact", "a", "flaky::once", "--test-threads", "1", "--retries", "2",
                           "--report", "junit:" + xml},
                          marked);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("test flaky::once ... ok (flaky: passed on try 2)\n"), std::string::npos)
      << r.out;
  const std::string document = read_file(xml);
  // The failed try is not lost: the report keeps its message under the passing check as a
  // `flakyFailure`.
  EXPECT_NE(document.find("<flakyFailure type=\"panic\" message=\"failed the first time\">"),
            std::string::npos)
      << document;
  EXPECT_EQ(read_junit(document).lint.status, 0);

  fs::remove(scratch / "marker");
  r = run_fixture({"--exact", "flaky::once", "--retries", "1", "--format", "json"}, marked);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find(R"("name": "flaky::once", "event": "ok", "tries": 2, "flaky": true })"),
            std::string::npos)
      << r.out;
  // Started once, reported once.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 4) << r.out;

  // Without retries the first failure is final.
  fs::remove(scratch / "marker");
  // Only the removal of the marker makes this first try fail; with it still there the check would
  // pass and the status would be 0.
  r = run_fixture({"--exact", "flaky::once"}, marked);
  EXPECT_EQ(r.status, 101);
}

TEST(Retries, ACheckThatFailsEveryTryFailsWithEachTryOnRecord) {
  const Scratch scratch;
  const std::string xml = scratch / "report.xml";
  // `b` is tried three times. The first failure is the check's own and the two retries become
  // `rerunFailure` elements, hence the count of 2 below; `a` passes at once and adds none.
  const Outcome r = run_fixture(
      {"--exact", "a", "b", "--test-threads", "1", "--retries", "2", "--report", "junit:" + xml});
  EXPECT_EQ(r.status, 101);
  EXPECT_NE(r.out.find("test a ... ok\ntest b ... FAILED\n"), std::string::npos) << r.out;
  const std::string document = read_file(xml);
  // A named object because the iterators keep a pointer to the expression, which must outlive
  // them.
  const std::regex rerun("<rerunFailure ");
  EXPECT_EQ(std::distance(std::sregex_iterator(document.begin(), document.end(), rerun),
                          std::sregex_iterator()),
            2)
      << document;
  EXPECT_NE(read_junit(document).found.find("case \"checks_fixture\" \"b\" failed"),
            std::string::npos);
}

TEST(FailFast, NothingStartsAfterAFailureAndTheRestIsReportedSkipped) {
  for (const char* format : {"pretty", "json"}) {
    SCOPED_TRACE(format);
    // One thread makes the outcome certain: `b` has failed before `nap::1` could start. With more
    // threads the later checks might already be running.
    const Outcome r = run_fixture({"--exact", "a", "b", "nap::1", "nap::2", "--test-threads", "1",
                                   "--fail-fast", "--format", format});
    EXPECT_EQ(r.status, 101);
    if (std::string_view(format) == "pretty") {
      EXPECT_NE(r.out.find("test a ... ok\ntest b ... FAILED\n"
                           "test nap::1 ... ignored, not run: an earlier check failed "
                           "(--fail-fast)\ntest nap::2 ... ignored, not run: an earlier check "
                           "failed (--fail-fast)\n"),
                std::string::npos)
          << r.out;
      // The checks that did not start are counted as ignored, so the counts still add up to the
      // four selected.
      EXPECT_NE(r.out.find("1 passed; 1 failed; 2 ignored;"), std::string::npos) << r.out;
    } else {
      EXPECT_NE(r.out.find(R"("passed": 1, "failed": 1, "ignored": 2)"), std::string::npos)
          << r.out;
    }
  }
}

}  // namespace
}  // namespace checks_test
