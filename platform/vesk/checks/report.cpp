/*
 * Turns the events of a run into text for people, JSON with one object per line, or a JUnit XML
 * document. `make_reporter` picks the class by format; each reporter then expects `run_started`,
 * the events of the checks and at last `run_finished`. The text and JSON reporters write and flush
 * as events come, while the JUnit one gathers its testcases and writes once at the end. The
 * reporters keep counts and text between calls and take no lock of their own, so calls must come
 * one at a time.
 */
#include <vesk/checks/report.hpp>

#include <algorithm>
#include <cstdio>
#include <string_view>

#include <vesk/checks/detail/json.hpp>
#include <vesk/checks/detail/reporters.hpp>
#include <vesk/checks/detail/xml.hpp>

namespace vesk::checks {

namespace {

constexpr std::string_view kGreen = "\x1b[32m";
constexpr std::string_view kRed = "\x1b[31m";
constexpr std::string_view kYellow = "\x1b[33m";
constexpr std::string_view kReset = "\x1b[0m";

// libtest wraps the terse progress line after this many characters.
constexpr std::size_t kTerseColumns = 88;

std::string seconds_text(std::chrono::milliseconds duration) {
  const auto ms = duration.count();
  // Whole seconds leave here, so 60000 gives "60". What goes on has a digit other than zero after
  // the point, where the trimming below stops: 1500 becomes "1.500", then "1.5".
  if (ms % 1000 == 0) return std::to_string(ms / 1000);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3f", static_cast<double>(ms) / 1000.0);
  std::string text = buffer;
  while (text.back() == '0') text.pop_back();
  return text;
}

// What the report shows of a check under its name: `output` (its captured output), then its
// note. A note of the runner's own about how the check ended is a line of its own, as an abort
// record is; the notes that judge an expected failure follow libtest's layout.
std::string shown_text(const CheckReport& report, const std::string& output) {
  std::string text = output;
  if (!report.note.empty()) {
    text += "note: " + report.note;
    if (report.fault != Fault::none) text += '\n';
  }
  return text;
}

std::string shown_text(const CheckReport& report) {
  return shown_text(report, report.output);
}

// A panic record outranks the fault, so a check that panicked and whose process then died of a
// signal is a "panic", not a "crash". Without a record, `none` and `no_thread` both give the
// general "failure".
std::string_view failure_type(const CheckReport& report) {
  if (!report.panic.empty()) return "panic";
  switch (report.fault) {
    case Fault::crashed:
      return "crash";
    case Fault::exited:
      return "exit";
    case Fault::timed_out:
      return "timeout";
    case Fault::none:
    case Fault::no_thread:
      break;
  }
  return "failure";
}

std::string long_running_line(const CheckEntry& entry, std::chrono::milliseconds threshold) {
  std::string line = "test ";
  line += entry.name;
  line += " has been running for over ";
  line += seconds_text(threshold);
  line += " seconds\n";
  return line;
}

// pretty and terse differ only in the per-check lines; the closing sections are shared.
class TextReporter final : public Reporter {
 public:
  TextReporter(const ReportStyle& style, detail::Writer& out) : style_(style), out_(out) {}

  void run_started(std::size_t count, std::optional<std::uint64_t> shuffle_seed) override {
    // Kept for the terse progress text, which shows the count so far against this total.
    total_ = count;
    std::string line = "\nrunning " + std::to_string(count) + (count == 1 ? " test" : " tests");
    if (shuffle_seed) line += " (shuffle seed: " + std::to_string(*shuffle_seed) + ")";
    out_.write(line + "\n");
    out_.flush();
  }

  void check_started(const CheckEntry& entry) override {
    // One at a time, the name goes out first so that a hanging check shows who it is.
    if (style_.format != Format::pretty || style_.concurrent) return;
    write_name(entry);
    out_.flush();
  }

  void check_running_long(const CheckEntry& entry, std::chrono::milliseconds threshold) override {
    // The line is written in every text format, terse and concurrent runs included.
    out_.write(long_running_line(entry, threshold));
    out_.flush();
  }

  void check_finished(const CheckReport& report) override {
    if (style_.format == Format::terse) {
      write_terse(report.status);
    } else {
      // Concurrent checks can finish in any order, so name and result go out together here.
      // Otherwise `check_started` has already written the name, and the result completes that
      // line.
      if (style_.concurrent) write_name(*report.entry);
      write_pretty(report);
    }
    out_.flush();
  }

  void run_finished(const RunTotals& totals) override {
    // Successes are listed on request only, failures whenever there are some. Both come before the
    // result line, so that the summary ends the output.
    if (style_.show_output) write_section("successes", totals.successes);
    if (totals.failed != 0) write_section("failures", totals.failures);
    out_.write("\ntest result: ");
    // The word follows `succeeded()`, not the failed count printed after it.
    if (totals.succeeded()) {
      colored("ok", kGreen);
    } else {
      colored("FAILED", kRed);
    }
    char time[64];
    std::snprintf(time, sizeof time, "; finished in %.2fs", totals.seconds);
    out_.write(". " + std::to_string(totals.passed) + " passed; " + std::to_string(totals.failed) +
               " failed; " + std::to_string(totals.ignored) + " ignored; " +
               std::to_string(totals.measured) + " measured; " +
               std::to_string(totals.filtered_out) + " filtered out" + time + "\n\n");
    out_.flush();
  }

 private:
  void write_name(const CheckEntry& entry) {
    out_.write("test ");
    out_.write(entry.name);
    out_.write(" ... ");
  }

  void write_pretty(const CheckReport& report) {
    switch (report.status) {
      case Status::ok:
        colored("ok", kGreen);
        break;
      case Status::failed:
        colored("FAILED", kRed);
        break;
      case Status::ignored:
        colored("ignored", kYellow);
        // An ignored check without a message ends its line right after the word; with one, the
        // line reads "ignored, " and then the message.
        if (report.entry->ignore_message) {
          out_.write(", ");
          out_.write(*report.entry->ignore_message);
        }
        break;
    }
    out_.write("\n");
  }

  void write_terse(Status status) {
    switch (status) {
      case Status::ok:
        colored(".", kGreen);
        break;
      case Status::failed:
        colored("F", kRed);
        break;
      case Status::ignored:
        colored("i", kYellow);
        break;
    }
    // `terse_count_` does not include the current check yet. At the 88th it is 87, and 87 % 88 is
    // 87, so in a run of 200 the line ends with " 88/200". A last line of fewer than 88 characters
    // gets no progress text.
    if (terse_count_ % kTerseColumns == kTerseColumns - 1) {
      std::string progress = " ";
      progress += std::to_string(terse_count_ + 1);
      progress += '/';
      progress += std::to_string(total_);
      progress += '\n';
      out_.write(progress);
    }
    ++terse_count_;
  }

  // The libtest layout: the outputs that are not empty, then the sorted names.
  void write_section(std::string_view title, const std::vector<CheckReport>& reports) {
    // Built once and written twice: above the outputs and again above the list of names.
    std::string heading = "\n";
    heading += title;
    heading += ":\n";
    out_.write(heading);
    std::string blocks;
    std::vector<std::string_view> names;
    for (const CheckReport& report : reports) {
      // The name is taken before reports without text are skipped, so a check that printed nothing
      // still appears in the list.
      names.push_back(report.entry->name);
      const std::string text = shown_text(report);
      if (text.empty()) continue;
      blocks += "---- ";
      blocks += report.entry->name;
      blocks += " stdout ----\n";
      blocks += text;
      blocks += "\n";
    }
    // With no output to show, the two headings follow each other directly, without the extra blank
    // line.
    if (!blocks.empty()) {
      out_.write("\n");
      out_.write(blocks);
    }
    out_.write(heading);
    // Only the list of names is sorted; the output blocks above keep the order of the reports. The
    // views point at the names of the entries, which sorting does not touch.
    std::sort(names.begin(), names.end());
    for (std::string_view name : names) {
      out_.write("    ");
      out_.write(name);
      out_.write("\n");
    }
  }

  // The reset follows each word at once, so that counts, messages and names keep the terminal's
  // own colour.
  void colored(std::string_view word, std::string_view color) {
    if (style_.color) out_.write(color);
    out_.write(word);
    if (style_.color) out_.write(kReset);
  }

  ReportStyle style_;
  // Borrowed, not owned: the writer must outlive the reporter.
  detail::Writer& out_;
  std::size_t total_ = 0;
  std::size_t terse_count_ = 0;
};

// Each event becomes one complete JSON object on a line of its own, flushed at once, so a reader
// can follow the run line by line without waiting for its end.
class JsonReporter final : public Reporter {
 public:
  JsonReporter(const ReportStyle& style, detail::Writer& out) : style_(style), out_(out) {}

  void run_started(std::size_t count, std::optional<std::uint64_t> shuffle_seed) override {
    // The object is left open here, so that the seed can be added when there is one; the closing
    // brace comes with the call to `line`. The other events are put together the same way.
    std::string text =
        R"({ "type": "suite", "event": "started", "test_count": )" + std::to_string(count);
    if (shuffle_seed) text += R"(, "shuffle_seed": )" + std::to_string(*shuffle_seed);
    line(text + " }");
  }

  void check_started(const CheckEntry& entry) override { test_event("started", entry); }

  void check_running_long(const CheckEntry& entry, std::chrono::milliseconds) override {
    // This "timeout" tells that the check is slow, not that it was ended: the text reporter
    // answers the same call with "has been running for over". The threshold itself is left out of
    // the event.
    test_event("timeout", entry);
  }

  void check_finished(const CheckReport& report) override {
    const CheckEntry& entry = *report.entry;
    // Ignored checks have an event of their own, which carries the reason as its message and
    // leaves out any output or note.
    if (report.status == Status::ignored) {
      std::string text = R"({ "type": "test", "event": "ignored", "name": )";
      detail::append_json_string(text, entry.name);
      if (entry.ignore_message) {
        text += R"(, "message": )";
        detail::append_json_string(text, *entry.ignore_message);
      }
      line(text + " }");
      return;
    }
    const bool ok = report.status == Status::ok;
    std::string text = R"({ "type": "test", "name": )";
    detail::append_json_string(text, entry.name);
    text += ok ? R"(, "event": "ok")" : R"(, "event": "failed")";
    // A failed check shows its output whenever it has some, a passed one only when the style asks
    // for it. An empty output leaves the field out altogether.
    if ((!ok || style_.show_output) && !report.output.empty()) {
      text += R"(, "stdout": )";
      detail::append_json_string(text, report.output);
    }
    if (!report.note.empty()) {
      text += R"(, "message": )";
      detail::append_json_string(text, report.note);
    }
    line(text + " }");
  }

  void run_finished(const RunTotals& totals) override {
    // The literal ends with the opening quote of the event's value; the quote that closes it
    // begins the literal after `ok` or `failed`.
    std::string text = R"({ "type": "suite", "event": ")";
    text += totals.succeeded() ? "ok" : "failed";
    text += R"(", "passed": )" + std::to_string(totals.passed) + R"(, "failed": )" +
            std::to_string(totals.failed) + R"(, "ignored": )" + std::to_string(totals.ignored) +
            R"(, "measured": )" + std::to_string(totals.measured) + R"(, "filtered_out": )" +
            std::to_string(totals.filtered_out) + R"(, "exec_time": )";
    detail::append_json_seconds(text, totals.seconds);
    line(text + " }");
  }

 private:
  void test_event(std::string_view event, const CheckEntry& entry) {
    std::string text = R"({ "type": "test", "event": ")";
    // `event` goes in without escaping, so it must be a plain word such as `started`. The name can
    // hold quotes or backslashes and is escaped.
    text += event;
    text += R"(", "name": )";
    detail::append_json_string(text, entry.name);
    line(text + " }");
  }

  // Takes the text by value to add the newline to it, so the object and its line end reach the
  // writer in one call.
  void line(std::string text) {
    text += '\n';
    out_.write(text);
    out_.flush();
  }

  ReportStyle style_;
  detail::Writer& out_;
};

// JUnit XML, the form CI servers read: one testsuite with a testcase per check, in the order
// they finished. The document is written whole at the end; a reader could not use a part.
class JunitReporter final : public Reporter {
 public:
  JunitReporter(const ReportStyle& style, detail::Writer& out)
      : show_output_(style.show_output), out_(out) {
    // Every testcase carries the suite's name: escape it once.
    detail::append_xml_text(suite_, style.suite, true);
  }

  void run_started(std::size_t, std::optional<std::uint64_t> shuffle_seed) override {
    // Held until `run_finished`, since nothing is written before then.
    shuffle_seed_ = shuffle_seed;
  }
  void check_started(const CheckEntry&) override {}
  void check_running_long(const CheckEntry&, std::chrono::milliseconds) override {}

  void check_finished(const CheckReport& report) override {
    std::string& x = cases_;
    x += "    <testcase classname=\"";
    x += suite_;
    x += "\" name=\"";
    // The last argument is true for text inside an attribute, as here, and false for text between
    // tags, as with the captured output below.
    detail::append_xml_text(x, report.entry->name, true);
    x += "\" time=\"";
    detail::append_json_seconds(x, report.seconds);
    x += '"';
    switch (report.status) {
      case Status::ok:
        if (!show_output_ || report.output.empty()) {
          x += "/>\n";
          // This testcase has closed itself, so it must return before the closing tag at the end
          // of the function. The other cases leave their start tag open and do need that tag.
          return;
        }
        x += ">\n      <system-out>";
        detail::append_xml_text(x, report.output, false);
        x += "</system-out>\n";
        break;
      case Status::ignored:
        x += ">\n      <skipped";
        if (report.entry->ignore_message) {
          x += " message=\"";
          detail::append_xml_text(x, *report.entry->ignore_message, true);
          x += '"';
        }
        x += "/>\n";
        break;
      case Status::failed: {
        // The text is what the pretty report shows under the check's name: its output, the
        // abort record last (even with --nocapture, which sent both elsewhere), then any note.
        const std::string text =
            shown_text(report, report.output.empty() ? report.panic : report.output);
        x += ">\n      <failure type=\"";
        x += failure_type(report);
        x += "\" message=\"";
        // The attribute takes the note when there is one and the report's message otherwise; the
        // element's text carries the output or panic record together with the note.
        detail::append_xml_text(x, report.note.empty() ? report.message : report.note, true);
        x += "\">";
        detail::append_xml_text(x, text, false);
        x += "</failure>\n";
        break;
      }
    }
    x += "    </testcase>\n";
  }

  void run_finished(const RunTotals& totals) override {
    // The test count covers checks that passed, failed or were ignored: 5, 1 and 2 give 8.
    // Measured and filtered-out ones are not in it. The error count is the size of
    // `totals.errors`, kept apart from the failures.
    std::string counts = " tests=\"" +
                         std::to_string(totals.passed + totals.failed + totals.ignored) +
                         "\" failures=\"" + std::to_string(totals.failed) + "\" errors=\"" +
                         std::to_string(totals.errors.size()) + "\" skipped=\"" +
                         std::to_string(totals.ignored) + "\" time=\"";
    detail::append_json_seconds(counts, totals.seconds);
    counts += '"';

    std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // The outer and inner elements get the same name and counts, because the document holds a
    // single testsuite. `suite_` was escaped in the constructor and must not be escaped a second
    // time.
    doc += "<testsuites name=\"" + suite_ + "\"" + counts + ">\n";
    doc += "  <testsuite name=\"" + suite_ + "\"" + counts + ">\n";
    // The properties come ahead of the testcases, where the usual JUnit layout has them. A run
    // that was not shuffled has no such block.
    if (shuffle_seed_) {
      doc += "    <properties>\n      <property name=\"shuffle_seed\" value=\"" +
             std::to_string(*shuffle_seed_) + "\"/>\n    </properties>\n";
    }
    doc += cases_;
    doc += "  </testsuite>\n</testsuites>\n";
    out_.write(doc);
    out_.flush();
  }

 private:
  const bool show_output_;
  detail::Writer& out_;
  std::string suite_;  // as an attribute value
  // The finished testcases as XML, in memory until the run ends, so it grows with the number of
  // checks and the output they show.
  std::string cases_;
  std::optional<std::uint64_t> shuffle_seed_;
};

}  // namespace

// A format other than JSON and JUnit gets the text reporter, which tells pretty from terse by
// itself. The reporters copy what they need of `style` but keep a reference to `out`.
std::unique_ptr<Reporter> detail::make_reporter(const ReportStyle& style, Writer& out) {
  if (style.format == Format::json) return std::make_unique<JsonReporter>(style, out);
  if (style.format == Format::junit) return std::make_unique<JunitReporter>(style, out);
  return std::make_unique<TextReporter>(style, out);
}

}  // namespace vesk::checks
