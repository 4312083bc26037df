// Supervised runs of the fixture, as a CI user meets them: a check that crashes, aborts, ends
// its process or hangs costs only itself, in every report format, and the processes checks
// start see a normal environment.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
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

// One reported result: "ok", "failed" or "ignored", and what the report says with it (the
// failure's block, message or text).
struct Result {
  std::string status;
  std::string text;
};
using Results = std::map<std::string, std::vector<Result>>;

// "passed", "failed" and "ignored" as the summary counts them.
struct Counts {
  int passed = -1;
  int failed = -1;
  int ignored = -1;
};

Counts text_counts(const std::string& out) {
  std::smatch m;
  Counts counts;
  if (std::regex_search(out, m, std::regex(R"((\d+) passed; (\d+) failed; (\d+) ignored;)"))) {
    counts = {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3])};
  }
  return counts;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The failure blocks of a text report, by name. (Line by line: std::regex recurses per
// character and overflows the stack on long texts.)
void add_blocks(const std::string& out, Results& results) {
  std::string* block = nullptr;
  for (const std::string& line : lines_of(out)) {
    if (line.starts_with("---- ") && line.ends_with(" stdout ----")) {
      auto& found = results[line.substr(5, line.size() - 5 - 12)];
      if (found.empty()) found.push_back({"failed", ""});
      block = &found.back().text;
    } else if (line == "failures:" || line == "successes:") {
      block = nullptr;
    } else if (block != nullptr) {
      *block += line + "\n";
    }
  }
}

Results pretty_results(const std::string& out) {
  Results results;
  const std::regex line(R"(test (\S+) \.\.\. (ok|FAILED|ignored))");
  for (const std::string& text : lines_of(out)) {
    std::smatch m;
    if (!std::regex_search(text, m, line)) continue;
    const std::string word = m[2];
    results[m[1]].push_back({word == "FAILED" ? "failed" : word, ""});
  }
  add_blocks(out, results);
  return results;
}

// Terse lines name no check: the failures' blocks do.
Results terse_results(const std::string& out) {
  Results results;
  add_blocks(out, results);
  return results;
}

Results json_results(const std::string& out) {
  Results results;
  const std::regex event(
      R"re(^\{ "type": "test", (?:"name": "([^"]*)", "event": "(ok|failed)"|"event": "(ignored)", "name": "([^"]*)"))re");
  for (const std::string& line : lines_of(out)) {
    std::smatch m;
    if (!std::regex_search(line, m, event)) continue;
    if (m[1].matched) {
      results[m[1]].push_back({m[2], line});
    } else {
      results[m[4]].push_back({m[3], line});
    }
  }
  return results;
}

// junit_read.py's lines: a case, then its results indented.
Results junit_results(const std::string& found) {
  Results results;
  const std::regex heading(R"re(^case "checks_fixture" "([^"]*)" (passed|failed|skipped))re");
  Result* current = nullptr;
  for (const std::string& line : lines_of(found)) {
    std::smatch m;
    if (std::regex_search(line, m, heading)) {
      const std::string word = m[2];
      auto& found_for_name = results[m[1]];
      found_for_name.push_back({word == "passed"    ? "ok"
                                : word == "skipped" ? "ignored"
                                                    : "failed",
                                ""});
      current = &found_for_name.back();
    } else if (current != nullptr && line.starts_with("  ")) {
      current->text += line + "\n";
    } else {
      current = nullptr;
    }
  }
  return results;
}

// Whether every line of `out` is a JSON document, as a JSON reader sees it.
Outcome json_lines_read(const std::string& out) {
  return run_program(
      {"/usr/bin/python3", "-c", "import json, sys\nfor line in sys.stdin: json.loads(line)"},
      {.input = out});
}

// The checks run beside each fault and what each must report whatever the fault does.
struct Expected {
  const char* name;
  const char* status;
  const char* text;  // part of what the report says with it
};
const Expected kInnocents[] = {
    {"a", "ok", ""},
    {"b", "failed", "boom"},
    {"nap::1", "ok", ""},
    {"nap::2", "ok", ""},
    {"ignored::reason", "ignored", ""},
    {"process::fork_child_exits", "ok", ""},
    {"process::yes_dies_of_sigpipe", "ok", ""},
};

struct FaultCase {
  const char* check;
  const char* reason;
  std::vector<std::string> options;
};

const FaultCase kFaults[] = {
    {"crash::segv", "check crashed: SIGSEGV (segmentation fault)", {}},
    {"crash::abort", "check crashed: SIGABRT (aborted)", {}},
    {"exit::underscore_zero", "check ended its test process with exit status 0", {}},
    {"exit::zero", "check called exit", {}},
    {"exit::helper", "a thread the check started called exit", {}},
    // Long enough for the other checks under a sanitizer on a loaded machine.
    {"hang::forever", "timed out after 3 s", {"--timeout", "3"}},
};

// Names the case in test listings (and so in CTest's) by its check.
void PrintTo(const FaultCase& fault, std::ostream* out) {
  *out << fault.check;
}

const std::string kFormats[] = {"pretty", "terse", "json", "junit"};

class FaultRun : public ::testing::TestWithParam<std::tuple<FaultCase, std::string>> {};

TEST_P(FaultRun, CostsOnlyTheFaultyCheck) {
  const auto& [fault, fmt] = GetParam();
  for (const char* threads : {"1", "3"}) {
    for (const bool shuffled : {false, true}) {
      std::vector<std::string> args = {"--format", fmt,       "--test-threads",
                                       threads,    "--exact", fault.check};
      for (const Expected& e : kInnocents) args.emplace_back(e.name);
      args.insert(args.end(), fault.options.begin(), fault.options.end());
      if (shuffled) args.insert(args.end(), {"--shuffle-seed", "3"});
      SCOPED_TRACE(std::string(threads) + " threads" + (shuffled ? ", shuffled" : ""));
      const Outcome r = run_fixture(args, {.limit = std::chrono::seconds(60)});
      ASSERT_FALSE(r.timed_out);
      EXPECT_EQ(r.status, 101) << r.out << r.err;

      Results results;
      if (fmt == "pretty") {
        results = pretty_results(r.out);
      } else if (fmt == "terse") {
        results = terse_results(r.out);
      } else if (fmt == "json") {
        const Outcome read = json_lines_read(r.out);
        EXPECT_EQ(read.status, 0) << read.err << r.out;
        results = json_results(r.out);
      } else {
        const JunitRead read = read_junit(r.out);
        EXPECT_EQ(read.lint.status, 0) << read.lint.err << r.out;
        EXPECT_NE(read.found.find("tests=8 failures=2 errors=0 skipped=1"), std::string::npos)
            << read.found;
        results = junit_results(read.found);
      }
      if (fmt == "pretty" || fmt == "terse") {
        const Counts counts = text_counts(r.out);
        EXPECT_EQ(counts.passed, 5) << r.out;
        EXPECT_EQ(counts.failed, 2) << r.out;
        EXPECT_EQ(counts.ignored, 1) << r.out;
      }

      // The culprit once, failed for its reason; everything else once, with its own result.
      ASSERT_EQ(results[fault.check].size(), 1u) << r.out;
      EXPECT_EQ(results[fault.check][0].status, "failed");
      EXPECT_NE(results[fault.check][0].text.find(fault.reason), std::string::npos)
          << results[fault.check][0].text << "\n"
          << r.out;
      for (const Expected& e : kInnocents) {
        if (fmt == "terse" && std::string(e.status) != "failed") continue;
        ASSERT_EQ(results[e.name].size(), 1u) << e.name << "\n" << r.out;
        EXPECT_EQ(results[e.name][0].status, e.status) << e.name << "\n" << r.out;
        EXPECT_NE(results[e.name][0].text.find(e.text), std::string::npos) << e.name;
      }
    }
  }
}

std::string fault_case_name(const ::testing::TestParamInfo<FaultRun::ParamType>& info) {
  std::string name = std::string(std::get<0>(info.param).check) + "_" + std::get<1>(info.param);
  for (char& c : name) {
    if (c == ':') c = '_';
  }
  return std::regex_replace(name, std::regex("__"), "_");
}

INSTANTIATE_TEST_SUITE_P(Supervision, FaultRun,
                         ::testing::Combine(::testing::ValuesIn(kFaults),
                                            ::testing::ValuesIn(kFormats)),
                         fault_case_name);

TEST(Supervision, ACrashThatDoesNotRecurIsLaidOnTheChecksItCouldComeFrom) {
  // crash::once crashes its first test process only. Alone there, nothing else could have.
  const std::filesystem::path marker =
      std::filesystem::temp_directory_path() /
      ("checks_fixture_marker_" + std::to_string(std::random_device{}()));
  const Outcome r = run_fixture({"--exact", "a", "crash::once", "nap::1", "--test-threads", "1"},
                                {.env = {{"CHECKS_FIXTURE_MARKER", marker.string()}}});
  std::filesystem::remove(marker);
  EXPECT_EQ(r.status, 101);
  EXPECT_NE(r.out.find("test a ... ok\ntest nap::1 ... ok\ntest crash::once ... FAILED\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("---- crash::once stdout ----\nnote: the test process was killed by "
                       "SIGSEGV (segmentation fault) while this check ran; run again alone, it "
                       "passed\n\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("2 passed; 1 failed;"), std::string::npos) << r.out;
}

TEST(Supervision, ACrashCostsOneFreshProcessAndTheRerunsOfTheChecksInFlight) {
  // Every pid:: check notes its test process. What was reported before the crash stays
  // reported: only the checks in flight run again, then the rest go on in one fresh process.
  for (const int threads : {1, 3}) {
    for (const char* seed : {"1", "2", "3"}) {
      SCOPED_TRACE(std::to_string(threads) + " threads, seed " + seed);
      const std::filesystem::path pids =
          std::filesystem::temp_directory_path() /
          ("checks_fixture_pids_" + std::to_string(std::random_device{}()));
      std::vector<std::string> args = {"--exact",        "crash::segv",
                                       "--test-threads", std::to_string(threads),
                                       "--shuffle-seed", seed};
      for (int i = 1; i <= 24; ++i)
        args.push_back((i < 10 ? "pid::0" : "pid::") + std::to_string(i));
      const Outcome r = run_fixture(args, {.env = {{"CHECKS_FIXTURE_PIDS", pids.string()}}});
      std::ifstream in(pids);
      std::set<std::string> processes;
      for (std::string line; std::getline(in, line);) processes.insert(line);
      in.close();
      std::filesystem::remove(pids);

      EXPECT_EQ(r.status, 101);
      EXPECT_NE(r.out.find("24 passed; 1 failed;"), std::string::npos) << r.out;
      EXPECT_LE(processes.size(), static_cast<std::size_t>(threads) + 1) << r.out;
    }
  }
}

TEST(Supervision, AReportLargerThanTheEventRingGetsThrough) {
  // The test process wakes the supervisor before it waits for room, however the event began.
  for (const char* threads : {"1", "2"}) {
    const Outcome r = run_fixture({"--exact", "big::output", "a", "--test-threads", threads},
                                  {.limit = std::chrono::seconds(60)});
    ASSERT_FALSE(r.timed_out) << threads;
    EXPECT_EQ(r.status, 101);
    EXPECT_NE(r.out.find("1 passed; 1 failed;"), std::string::npos) << threads;
    EXPECT_GT(r.out.size(), 3u * 1024 * 1024);
  }
}

TEST(Supervision, OutputAroundTheCaptureIsTheChecksWhenItRanAlone) {
  // Alone in its test process: C stdio and raw writes join its output, before its abort record.
  Outcome r = run_fixture({"--exact", "output::raw", "a", "--test-threads", "1"});
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(r.err, "");
  EXPECT_NE(masked(r.out).find("---- output::raw stdout ----\nprintf line\nraw write line\n"
                               "thread 'output::raw' (TID) panicked at tests/x.cpp:10:5:\n"
                               "raw output written\n"),
            std::string::npos)
      << r.out;

  // Beside other checks it is nobody's for certain: it passes through, and with a
  // machine-readable report it goes to standard error, so that the document stays whole.
  r = run_fixture({"--exact", "output::raw", "nap::1", "nap::2", "output::helper_thread",
                   "--test-threads", "4", "--format", "json"});
  EXPECT_EQ(r.status, 101);
  const Outcome read = json_lines_read(r.out);
  EXPECT_EQ(read.status, 0) << read.err << r.out;
  for (const char* line : {"printf line\n", "raw write line\n", "from a helper thread\n"}) {
    EXPECT_EQ(r.out.find(line), std::string::npos) << r.out;
    EXPECT_NE(r.err.find(line), std::string::npos) << r.err;
  }
}

TEST(Supervision, NocaptureKeepsOutputInOrderWithTheReportLines) {
  const Outcome r = run_fixture(
      {"--nocapture", "--exact", "output::raw", "output::then_pass", "--test-threads", "1"});
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(masked(r.out),
            "\nrunning 2 tests\ntest output::then_pass ... hello from a check\nok\n"
            "test output::raw ... printf line\nFAILED\n"
            "\nfailures:\n\nfailures:\n    output::raw\n"
            "\ntest result: FAILED. 1 passed; 1 failed; 0 ignored; 0 measured; " +
                filtered_out(2) + "; finished in X.XXs\n\n");
  EXPECT_EQ(masked(r.err),
            "raw write line\nthread 'output::raw' (TID) panicked at tests/x.cpp:10:5:\n"
            "raw output written\n");
}

TEST(Supervision, StreamStateOfOneCheckDoesNotReachTheNext) {
  for (const char* supervision : {"", "--force-run-in-process"}) {
    std::vector<std::string> args = {"--exact", "stream::dirty", "stream::clean", "--test-threads",
                                     "1"};
    if (*supervision != '\0') args.emplace_back(supervision);
    const Outcome r = run_fixture(args);
    EXPECT_EQ(r.status, 0) << supervision << "\n" << r.out;
  }
}

TEST(Supervision, ForcedInProcessRunsHaveNoSupervisor) {
  // libtest's switch: one process, so a crash ends the run as it would without the runner.
  const Outcome r =
      run_fixture({"--force-run-in-process", "--exact", "a", "crash::segv", "--test-threads", "1"});
  EXPECT_EQ(r.signal, SIGSEGV);
  EXPECT_EQ(r.out, "\nrunning 2 tests\ntest a ... ok\ntest crash::segv ... ");

  // A time limit needs a process to end.
  const Outcome refused = run_fixture({"--force-run-in-process", "--timeout", "5"});
  EXPECT_EQ(refused.status, 101);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err.rfind("error: ", 0), 0u) << refused.err;
}

}  // namespace
}  // namespace checks_test
