// A suite written with expectations and a table of checks, run as a process: its listing points
// at each name, and each failure it records is reported where it happened, in every format.

#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.hpp"

namespace checks_test {
namespace {

// Relative to the root of the source tree. The same text opens the file and is compared with the
// paths the suite reports, so both uses must agree.
const std::string kSource = "tests/checks/written_main.cpp";

std::vector<std::string> source_lines() {
  // The qualification is needed: this function hides the one of the same name in the enclosing
  // namespace, and a plain call with an argument would not compile. The same goes for line_of
  // below.
  return checks_test::source_lines(kSource);
}

// The line marked `// at: WORD` in the suite's source.
std::string line_of(std::string_view word) {
  return checks_test::line_of(kSource, word);
}

Outcome run_written(std::vector<std::string> args) {
  std::vector<std::string> argv{VESK_CHECKS_WRITTEN};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_program(argv, vesk::test::fixed_look({}));
}

// Columns are the compiler's to choose (the call, or its parenthesis): shown as C.
std::string without_columns(const std::string& report) {
  // Turns "written_main.cpp:40:9" into "written_main.cpp:40:C". The line number stays, because the
  // tests compare it with the marked line.
  static const std::regex kColumn(R"((written_main\.cpp:\d+):\d+)");
  return std::regex_replace(masked(report), kColumn, "$1:C");
}

TEST(WrittenSuite, ListingPointsAtEachNameWithoutPositionsTypedIn) {
  const Outcome r = run_written({"--list", "--format", "json"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Groups 1 to 5 are the name, kind, ignore flag, ignore message and path; 6 and 7 are the start
  // line and column, 8 and 9 the end. An entry of any other shape is passed over by the search,
  // and the comparison of names after the loop then shows it missing.
  static const std::regex kEntry(
      R"re(\{ "type": "test", "event": "discovered", "name": "([a-z_]+)", "kind": "([a-z_]+)", "ignore": (true|false), "ignore_message": "([^"]*)", "source_path": "([^"]*)", "start_line": (\d+), "start_col": (\d+), "end_line": (\d+), "end_col": (\d+) \})re");
  const std::vector<std::string> lines = source_lines();
  std::vector<std::string> names;
  std::vector<std::string> kinds;
  for (std::sregex_iterator it(r.out.begin(), r.out.end(), kEntry), end; it != end; ++it) {
    const std::smatch& m = *it;
    const std::string name = m[1];
    SCOPED_TRACE(name);
    names.push_back(name);
    kinds.push_back(m[2].str() + (m[3] == "true" ? " ignored: " + m[4].str() : ""));
    EXPECT_EQ(m[5], kSource);
    const std::size_t line = std::stoul(m[6]);
    const std::size_t start = std::stoul(m[7]);
    EXPECT_EQ(m[8], m[6]);
    // The end column is one past the last character. For "table_of_cases", 14 characters starting
    // at column 7, it is 21.
    EXPECT_EQ(std::stoul(m[9]), start + name.size());
    // These three are ASSERTs because the lookup below depends on them: the line must exist, and
    // the opening quote needs a column before the name. With columns counted from 1, a name at
    // column 7 has its quote at index 5, which is start - 2.
    ASSERT_GE(line, 1u);
    ASSERT_LE(line, lines.size());
    ASSERT_GE(start, 2u);
    // The literal itself: the name between its quotes.
    EXPECT_EQ(lines[line - 1].substr(start - 2, name.size() + 2), '"' + name + '"');
  }
  // In table order. This also catches a listing with no matching entries, for which the loop would
  // check nothing.
  EXPECT_EQ(names, (std::vector<std::string>{"table_of_cases", "require_stops_the_check",
                                             "one_failed_expectation", "every_expectation_holds",
                                             "fails_as_expected", "slow_and_left_out"}));
  EXPECT_EQ(kinds, (std::vector<std::string>{"unit", "unit", "unit", "unit", "unit",
                                             "integration ignored: needs the network"}));
}

// Each failed expectation with its location; a require stops the check; one failure reads as
// a fatal one does.
std::string records() {
  // Positions are written with C for the column, so the result only matches a report that went
  // through without_columns.
  const std::string at = kSource + ":";
  const std::string row = at + line_of("row") + ":C";
  const std::string first = at + line_of("first") + ":C";
  // Of the five rows, "two words" counts 2 against 3 and "a-b" counts 1 against 2. Both fail on
  // the same line of the loop, so they share one location and differ in the row text. The heading
  // gives the first failure's location; a check with a single failure has no count line and names
  // its location once.
  return "---- table_of_cases stdout ----\n"
         "thread 'table_of_cases' (TID) panicked at " +
         row +
         ":\n"
         "2 failures:\n" +
         row + ": assertion `left == right` failed: two words\n  left: 2\n right: 3\n" + row +
         ": assertion `left == right` failed: a-b\n  left: 1\n right: 2\n"
         "\n"
         "---- require_stops_the_check stdout ----\n"
         "thread 'require_stops_the_check' (TID) panicked at " +
         first +
         ":\n"
         "3 failures:\n" +
         first + ": assertion `left == right` failed\n  left: 2\n right: 3\n" + at +
         line_of("second") + ":C: assertion failed: count_words(\"\") == 1\n" + at +
         line_of("require") +
         ":C: assertion `left != right` failed\n  left: 1\n right: 1\n"
         "\n"
         "---- one_failed_expectation stdout ----\n"
         "thread 'one_failed_expectation' (TID) panicked at " +
         at + line_of("one") +
         ":C:\n"
         "assertion `left < right` failed: three is too many\n  left: 3\n right: 2\n";
}

TEST(WrittenSuite, EveryFailureIsReportedWhereItHappened) {
  // One thread keeps the checks in table order, which a comparison of the whole report needs.
  const Outcome r = run_written({"--test-threads", "1"});
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(r.err, "");
  // The details follow the order of the run, but the closing list of names is sorted. The two
  // passes include fails_as_expected: its count is 2 against 5, and the failure's "right: 5" is
  // the message it asks for.
  EXPECT_EQ(without_columns(r.out),
            "\nrunning 6 tests\n"
            "test table_of_cases ... FAILED\n"
            "test require_stops_the_check ... FAILED\n"
            "test one_failed_expectation ... FAILED\n"
            "test every_expectation_holds ... ok\n"
            "test fails_as_expected ... ok\n"
            "test slow_and_left_out ... ignored, needs the network\n"
            "\nfailures:\n\n" +
                records() +
                "\n\nfailures:\n"
                "    one_failed_expectation\n    require_stops_the_check\n    table_of_cases\n"
                "\ntest result: FAILED. 2 passed; 3 failed; 1 ignored; 0 measured; 0 filtered "
                "out; finished in X.XXs\n\n");
}

TEST(WrittenSuite, MachineReadableReportsSumUpSeveralFailures) {
  const std::string row = kSource + ":" + line_of("row") + ":C";
  const Outcome json = run_written({"--format", "json", "--exact", "table_of_cases"});
  EXPECT_EQ(json.status, 101);
  // In the raw literals \n is a backslash and an n, as JSON escapes a line break inside a string.
  EXPECT_NE(without_columns(json.out).find(
                R"({ "type": "test", "name": "table_of_cases", "event": "failed", "stdout": )"
                R"("thread 'table_of_cases' (TID) panicked at )" +
                row + R"(:\n2 failures:\n)" + row +
                R"(: assertion `left == right` failed: two words\n  left: 2\n right: 3\n)" + row +
                R"(: assertion `left == right` failed: a-b\n  left: 1\n right: 2\n" })"),
            std::string::npos)
      << json.out;

  const Outcome junit = run_written({"--format", "junit", "--exact", "table_of_cases"});
  EXPECT_EQ(junit.status, 101);
  const std::string xml = without_columns(junit.out);
  // The message attribute sums up the count and the first failure, while the element's text
  // carries the full record.
  EXPECT_NE(
      xml.find("<failure type=\"panic\" message=\"2 failures, the first at " + row +
               ": assertion `left == right` failed: two words\">thread 'table_of_cases' "
               "(TID) panicked at " +
               row + ":\n2 failures:\n" + row + ": assertion `left == right` failed: two words\n"),
      std::string::npos)
      << xml;
  // Given the output as the runner wrote it, not the masked copy, so that the outside readers
  // judge the real report.
  const JunitRead read = read_junit(junit.out);
  EXPECT_EQ(read.lint.status, 0) << read.lint.err;
}

}  // namespace
}  // namespace checks_test
