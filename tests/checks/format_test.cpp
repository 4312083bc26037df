// Report formats as a program adds them, one row each, and the events a format hears: a
// listing, a run and its passes over the checks.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include <vesk/checks/format.hpp>
#include <vesk/checks/registry.hpp>
#include <vesk/checks/runner.hpp>
#include "support.hpp"

namespace checks_test {
namespace {

using vesk::checks::CheckEntry;
using vesk::checks::CheckReport;
using vesk::checks::FileReporter;
using vesk::checks::FormatRegistration;
using vesk::checks::Reporter;
using vesk::checks::ReportFormat;
using vesk::checks::ReportStyle;
using vesk::checks::RunResult;
using vesk::checks::RunTotals;
using vesk::checks::Writer;

// A format of the test's own: each event as a line, so that their order shows.
class EventLines final : public Reporter {
 public:
  // The writer is kept by reference, so it must outlive the reporter built on it.
  explicit EventLines(Writer& out) : out_(out) {}

  void run_started(std::size_t count, std::optional<std::uint64_t>) override {
    line("run_started " + std::to_string(count));
  }
  void iteration_started(std::size_t index) override {
    line("iteration_started " + std::to_string(index));
  }
  void check_started(const CheckEntry& entry) override {
    line("check_started " + std::string(entry.name));
  }
  void check_finished(const CheckReport& report) override {
    // The status is turned into its number and used as an index here, so the words must keep the
    // order of the status values. In the expected run below, `fine` picks "ok", `broken` picks
    // "failed" and `skipped` picks "ignored". A new status needs a word of its own, or the index
    // runs past the table.
    static constexpr const char* kWords[] = {"ok", "failed", "ignored"};
    line("check_finished " + std::string(report.entry->name) + " " +
         kWords[static_cast<int>(report.status)]);
  }
  void iteration_finished(std::size_t index, const RunTotals& totals) override {
    // The pass's index comes first and its failure count second: "iteration_finished 0 1" is pass
    // 0 with one failed check.
    line("iteration_finished " + std::to_string(index) + " " + std::to_string(totals.failed));
  }
  void run_finished(const RunTotals& totals) override {
    line("run_finished " + std::to_string(totals.failed));
  }
  void list_started(std::size_t count) override { line("list_started " + std::to_string(count)); }
  void check_listed(const CheckEntry& entry, bool ignored) override {
    line("check_listed " + std::string(entry.name) + (ignored ? " ignored" : ""));
  }
  void list_finished(std::size_t count, std::size_t ignored) override {
    line("list_finished " + std::to_string(count) + " " + std::to_string(ignored));
  }

 private:
  // Every event goes through here, so each one becomes a whole line that is flushed before the
  // next event is handled.
  void line(const std::string& text) {
    out_.write(text + "\n");
    out_.flush();
  }

  Writer& out_;
};

std::unique_ptr<Reporter> make_events(const ReportStyle&, Writer& out) {
  return std::make_unique<EventLines>(out);
}

// The file form reuses the stream factory, with `keep_in_file` joining it to the path. Both forms
// therefore write the same lines, which lets the first test compare the file with the text from
// standard output.
std::unique_ptr<FileReporter> make_events_file(const ReportStyle& style, std::string path) {
  return vesk::checks::keep_in_file(make_events, style, std::move(path));
}

// `make_events` serves as the stream and the listing factory alike, because one reporter class
// handles both the run events and the list events.
constexpr ReportFormat kEvents{.name = "events",
                               .stream = make_events,
                               .file = make_events_file,
                               .owns_stdout = true,
                               .list = make_events};

// `run` is a plain function pointer, so the lambdas passed in must capture nothing. Fields not set
// here keep the defaults of `CheckEntry`.
CheckEntry entry(std::string_view name, RunResult (*run)(), bool ignore = false) {
  CheckEntry e;
  e.name = name;
  e.ignore = ignore;
  e.run = run;
  return e;
}

const CheckEntry kFine = entry("fine", [] { return RunResult(); });
const CheckEntry kBroken = entry("broken", [] { return RunResult::failed("no"); });
const CheckEntry kSkipped = entry(
    "skipped", [] { return RunResult(); }, true);
// The expected texts follow this order: one check that passes, one that fails and one that is
// ignored. Another row would change the counts and lines in the tests that compare whole output.
const CheckEntry* const kTable[] = {&kFine, &kBroken, &kSkipped};

// Reads the bytes unchanged. A file that can't be opened gives an empty string, so a report that
// was not written shows up as a mismatch in the comparison.
std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Formats, AProgramAddsAFormatWithOneRow) {
  // The process id in the name keeps test processes that run at the same time from writing to the
  // same file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("checks_events_" + std::to_string(::getpid()));
  {
    // The registration lasts until the end of this block. The check after the block, that the name
    // is refused again, depends on that scope.
    const FormatRegistration registered(kEvents);
    // The run, and its one pass over the checks.
    const std::string run =
        "run_started 3\niteration_started 0\ncheck_started fine\ncheck_finished fine ok\n"
        "check_started broken\ncheck_finished broken failed\ncheck_started skipped\n"
        "check_finished skipped ignored\niteration_finished 0 1\nrun_finished 1\n";
    // One thread keeps the events in table order, so the whole text can be compared. The status is
    // 101 because `broken` fails.
    Outcome r = run_table(kTable, {"--format", "events", "--test-threads", "1"});
    EXPECT_EQ(r.status, 101);
    EXPECT_EQ(r.out, run);
    // Kept in a file beside another format.
    r = run_table(kTable, {"--format", "terse", "--test-threads", "1", "--report",
                           "events:" + file.string()});
    // The terse report gives each check one character: `.` for `fine`, `F` for `broken` and `i`
    // for `skipped`.
    EXPECT_NE(r.out.find(".Fi"), std::string::npos) << r.out;
    EXPECT_EQ(contents(file), run);
    // Its listing, through the listing row.
    r = run_table(kTable, {"--list", "--format", "events"});
    // A listing runs nothing, so the status is 0 even though the table holds a check that would
    // fail.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "list_started 3\ncheck_listed fine\ncheck_listed broken\ncheck_listed skipped "
              "ignored\nlist_finished 3 1\n");
    // The help offers it, after the library's formats.
    r = run_table(kTable, {"--help"});
    EXPECT_NE(r.out.find("--format <pretty|terse|json|junit|"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("|events>  "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Also write the json, junit"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" or events"), std::string::npos) << r.out;
  }
  std::filesystem::remove(file);
  // Gone with its registration.
  const Outcome r = run_table(kTable, {"--format", "events"});
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(r.err.rfind("error: invalid value 'events' for '--format <pretty|terse|json|junit", 0),
            0)
      << r.err;
  // The message quotes the refused value near its start, with `events` at offsets 22 to 27.
  // Searching from 40 passes over that quotation and looks at the choices, where the name must no
  // longer appear.
  EXPECT_EQ(r.err.find("events", 40), std::string::npos) << r.err;
}

TEST(Formats, AFormatOnlyForFilesAndTheReportOptionsChoices) {
  // A format with a file form only: --report takes it, --format does not.
  constexpr ReportFormat kFileOnly{.name = "log.v2", .file = make_events_file};
  const FormatRegistration registered(kFileOnly);
  Outcome r = run_table(kTable, {"--format", "log.v2"});
  EXPECT_EQ(r.status, 101);
  // Offset 40 again lies beyond the quoted value, so a match would mean that `--format` offers a
  // format that has no stream form.
  EXPECT_EQ(r.err.find("log.v2", 40), std::string::npos) << r.err;
  // The library's file formats, then the program's.
  for (const char* value : {"pretty:x", "log.v2:", "log.v2", "xml:out.xml"}) {
    // The values fail for different reasons: a format not offered for files, a known format with
    // nothing after the colon, one with no colon at all, and a name nobody registered. All get the
    // same message.
    SCOPED_TRACE(value);
    r = run_table(kTable, {"--report", value});
    EXPECT_EQ(r.status, 101);
    const std::string expected = "error: invalid value '" + std::string(value) +
                                 "' for '--report <FORMAT:PATH>': expected json:PATH, junit:PATH";
    // The start and the end of the message are checked separately, so what stands between the
    // junit choice and the program's own format is left open.
    EXPECT_EQ(r.err.rfind(expected, 0), 0) << r.err;
    EXPECT_TRUE(r.err.ends_with(" or log.v2:PATH\n")) << r.err;
  }
}

TEST(Formats, AMisnamedTakenOrEmptyFormatRefusesTheRun) {
  struct Case {
    ReportFormat format;
    const char* err;
  };
  const Case cases[] = {
      {{.name = "json", .stream = make_events}, "error: two report formats are named 'json'\n"},
      {{.name = "", .stream = make_events},
       "error: the report format '' is misnamed: a name is letters, digits, '-', '_' and '.', not "
       "starting with '-'\n"},
      {{.name = "a:b", .stream = make_events},
       "error: the report format 'a:b' is misnamed: a name is letters, digits, '-', '_' and '.', "
       "not starting with '-'\n"},
      {{.name = "-x", .stream = make_events},
       "error: the report format '-x' is misnamed: a name is letters, digits, '-', '_' and '.', "
       "not starting with '-'\n"},
      {{.name = "mute"},
       "error: the report format 'mute' has neither a stream nor a file report\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    // Registered anew in each turn and gone at its end, so a bad row can't cause the error
    // expected from the next one.
    const FormatRegistration registered(c.format);
    // `fine` would pass and no option names the bad format, so the 101 can come only from the
    // registration itself. The empty output shows that the run stopped before its header.
    const Outcome r = run_table(kTable, {"--exact", "fine"});
    EXPECT_EQ(r.status, 101);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
  // A format that makes no reporter is refused when it is asked for, before anything runs.
  constexpr ReportFormat kHollow{
      .name = "hollow",
      .stream = [](const ReportStyle&, Writer&) { return std::unique_ptr<Reporter>(); },
      .file = [](const ReportStyle&, std::string) { return std::unique_ptr<FileReporter>(); }};
  // This format has a good name and both factories, so it gets past the checks made on the rows
  // above. The null result shows only when a factory is called, which is why each form is asked
  // for in turn.
  const FormatRegistration registered(kHollow);
  Outcome r = run_table(kTable, {"--format", "hollow"});
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "error: the report format 'hollow' made no reporter\n");
  r = run_table(kTable, {"--report", "hollow:x"});
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "error: the report format 'hollow' made no file reporter\n");
}

}  // namespace
}  // namespace checks_test
