// The TAP report read as prove reads it: Perl's TAP::Parser, through tap_read.pl, on the
// fixture's standard output and on the file `--report tap:PATH` keeps.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "support.hpp"

namespace checks_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kReader = VESK_SOURCE_DIR "/tests/checks/tap_read.pl";

// What TAP::Parser finds in the fixture's standard output when it runs the fixture, as prove
// runs a test program.
Outcome read_run(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"/usr/bin/perl", kReader, "exec", VESK_CHECKS_FIXTURE};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_program(argv, vesk::test::fixed_look({}));
}

// What TAP::Parser finds in the report kept at `path`.
Outcome read_file(const fs::path& path) {
  return run_program({"/usr/bin/perl", kReader, "file", path});
}

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder of its own for the report files, removed at the end.
class Scratch {
 public:
  Scratch() : path_(fs::temp_directory_path() / ("checks_tap_" + std::to_string(::getpid()))) {
    fs::create_directories(path_);
  }
  ~Scratch() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

TEST(Tap, ReadAsProveReadsIt) {
  const Outcome r =
      read_run({"--format", "tap", "--show-output", "--test-threads", "1", "--exact", "a", "b",
                "output::then_pass", "output::then_fail", "ignored::reason", "expect::returns"});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(masked(r.out), R"(version 13
ok 1 "- a"
not ok 2 "- b"
  message="boom"
  output="thread 'b' (TID) panicked at tests/x.cpp:10:5:\nboom\n"
  severity="fail"
  type="panic"
ok 3 "- output::then_pass"
  output="hello from a check\n"
not ok 4 "- output::then_fail"
  message="gave up"
  output="partial work\nthread 'output::then_fail' (TID) panicked at tests/x.cpp:10:5:\ngave up\n"
  severity="fail"
  type="panic"
ok 5 "- ignored::reason" skip "needs network"
not ok 6 "- expect::returns"
  message="test did not panic as expected"
  output="note: test did not panic as expected"
  severity="fail"
  type="failure"
plan 1..6
tests=6 passed=3 failed=3 skipped=1
exit=101
FAIL
)");
}

TEST(Tap, AnyNameOutputOrEndingStaysReadable) {
  // A name with markup, control characters and bytes that are not UTF-8 stays on its line; the
  // YAML block gives back the message and output as the check wrote them (U+FFFD for the bytes
  // that are not UTF-8).
  Outcome r = read_run({"--format", "tap", "xml::"});
  EXPECT_EQ(masked(r.out),
            R"(version 13
not ok 1 "- xml::<&>\"]]>)"
            "\xE2\x90\x81\xEF\xBF\xBD"
            R"("
  message="expected <x> & \"y\", got ]]>\x02"
  output="<b>&amp;</b> ]]> \x01\x1b[31mred\x1b[0m )"
            "\xEF\xBF\xBD\xEF\xBF\xBD|\xEF\xBF\xBF|"
            R"(\r|\nthread 'xml::<&>\"]]>\x01)"
            "\xEF\xBF\xBD"
            R"(' (TID) panicked at tests/x.cpp:10:5:\nexpected <x> & \"y\", got ]]>\x02\n"
  severity="fail"
  type="panic"
plan 1..1
tests=1 passed=0 failed=1 skipped=0
exit=101
FAIL
)");

  // Every way a check ends but hanging, side by side in supervised test processes that crash
  // and exit: what checks write past the capture goes to standard error, and the report reads
  // whole. A failure of the run that belongs to no check is a failed line of its own.
  r = read_run({"--format", "tap", "--test-threads", "4", "--show-output", "--skip",
                "hang::", "--skip", "pid::", "--skip", "big::", "--skip", "stream::"});
  EXPECT_EQ(r.out.find("unknown"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("parse errors"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("plan 1..36\ntests=36 passed=17 failed=19 skipped=2\nexit=101\nFAIL\n"),
            std::string::npos)
      << r.out;
  r = read_run({"--format", "tap", "--exact", "nothing", "--no-tests", "fail"});
  EXPECT_EQ(r.out, R"(version 13
not ok 1 "- no tests to run"
  message="no tests to run"
  severity="fail"
plan 1..1
tests=1 passed=0 failed=1 skipped=0
exit=101
FAIL
)");
}

TEST(Tap, AFileReadsAsFailedUntilTheRunEnds) {
  const Scratch scratch;
  const fs::path file = scratch.path() / "run.tap";
  const std::vector<std::string> checks = {
      "--test-threads",      "1", "--exact", "a", "b", "ignored::reason", "--report",
      "tap:" + file.string()};
  // Beside the pretty report, the file holds what --format tap writes.
  const Outcome pretty = run_fixture(checks);
  EXPECT_EQ(pretty.status, 101);
  EXPECT_NE(pretty.out.find("test b ... FAILED"), std::string::npos) << pretty.out;
  const Outcome tap = run_fixture(with({"--format", "tap"}, checks));
  static const std::regex kSummary("finished in [0-9.]+s");
  const auto steady = [](const std::string& report) {
    return std::regex_replace(masked(report), kSummary, "finished in X");
  };
  EXPECT_EQ(steady(contents(file)), steady(tap.out));
  EXPECT_EQ(read_file(file).out.substr(0, 16), "version 13\nok 1 ");

  // Killed while a check hangs, the run leaves the checks that ended and no plan: no reader
  // takes it for a pass.
  ProcessOptions killed;
  killed.limit = std::chrono::seconds(1);
  const Outcome hung = run_fixture(
      {"--test-threads", "1", "--exact", "a", "hang::forever", "--report", "tap:" + file.string()},
      killed);
  EXPECT_TRUE(hung.timed_out);
  const Outcome read = read_file(file);
  EXPECT_NE(read.out.find("ok 1 \"- a\"\ntests=1 passed=1 failed=0 skipped=0\n"
                          "parse errors: No plan found in TAP output\nFAIL\n"),
            std::string::npos)
      << read.out;
}

}  // namespace
}  // namespace checks_test
