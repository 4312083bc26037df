// pretty and terse: libtest's text reports. They differ only in the per-check lines and the
// listing's count; the closing sections are shared.

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <vesk/checks/detail/report_parts.hpp>
#include <vesk/checks/format.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

namespace {

// Terminal escape sequences. A colour stays in force until kReset is written, so colored() puts
// one of these before a word and kReset after it, and the text that follows keeps the terminal's
// own colour.
constexpr std::string_view kGreen = "\x1b[32m";
constexpr std::string_view kRed = "\x1b[31m";
constexpr std::string_view kYellow = "\x1b[33m";
constexpr std::string_view kReset = "\x1b[0m";

// libtest wraps the terse progress line after this many characters.
constexpr std::size_t kTerseColumns = 88;

std::string long_running_line(const CheckEntry& entry, std::chrono::milliseconds threshold) {
  std::string line = "test ";
  line += entry.name;
  line += " has been running for over ";
  line += seconds_text(threshold);
  line += " seconds\n";
  return line;
}

// A check stopped by its time limit still counts as failed. This test only picks the wording of
// its line and the closing section it is listed in.
bool over_time(const CheckReport& report) {
  return report.fault == Fault::time_limit;
}

// One class serves both formats, with terse_ choosing between them. A run goes through
// run_started, then the per-check calls, then run_finished; a listing goes through check_listed
// and list_finished. run_started must come before the first terse mark, because the progress text
// needs total_. Output is flushed at the end of each event, except for the lines of a listing.
class TextReporter final : public Reporter {
 public:
  // The style is copied, but the writer is held by reference, so it must outlive the reporter.
  TextReporter(const ReportStyle& style, Writer& out, bool terse)
      : style_(style), out_(out), terse_(terse) {}

  void run_started(std::size_t count, std::optional<std::uint64_t> shuffle_seed) override {
    // Kept for the terse progress text, which shows it after the slash.
    total_ = count;
    std::string line = "\nrunning " + std::to_string(count) + (count == 1 ? " test" : " tests");
    if (shuffle_seed) line += " (shuffle seed: " + std::to_string(*shuffle_seed) + ")";
    out_.write(line + "\n");
    out_.flush();
  }

  void check_started(const CheckEntry& entry) override {
    // One at a time, the name goes out first so that a hanging check shows who it is.
    if (terse_ || style_.concurrent) return;
    write_name(entry);
    out_.flush();
  }

  void check_running_long(const CheckEntry& entry, std::chrono::milliseconds threshold) override {
    out_.write(long_running_line(entry, threshold));
    out_.flush();
  }

  void check_finished(const CheckReport& report) override {
    if (terse_) {
      write_terse(report.status);
    } else {
      // With concurrent checks the name was held back at the start, since another check's output
      // could have landed between it and the verdict. Name and verdict now go out together.
      // Without concurrency, check_started has already written the name.
      if (style_.concurrent) write_name(*report.entry);
      write_pretty(report);
    }
    out_.flush();
  }

  void run_finished(const RunTotals& totals) override {
    if (style_.show_output) write_section("successes", totals.successes);
    if (totals.failed != 0) {
      // As libtest: the checks that passed over their time limit have a section of their own.
      std::vector<CheckReport> failures;
      std::vector<CheckReport> over;
      // Each report goes into exactly one of the two lists and keeps its relative order. Either
      // list may end up empty, and its section is then left out.
      for (const CheckReport& report : totals.failures) {
        (over_time(report) ? over : failures).push_back(report);
      }
      if (!failures.empty()) write_section("failures", failures);
      if (!over.empty()) write_section("failures (time limit exceeded)", over);
    }
    out_.write("\ntest result: ");
    // The verdict comes from succeeded(), not from the failed count printed after it.
    if (totals.succeeded()) {
      colored("ok", kGreen);
    } else {
      colored("FAILED", kRed);
    }
    char time[64];
    // snprintf never writes past the buffer and ends it with a null, so an extremely long number
    // would be cut short. A run of 1.234 seconds gives "; finished in 1.23s".
    std::snprintf(time, sizeof time, "; finished in %.2fs", totals.seconds);
    out_.write(". " + std::to_string(totals.passed) + " passed; " + std::to_string(totals.failed) +
               " failed; " + std::to_string(totals.ignored) + " ignored; " +
               std::to_string(totals.measured) + " measured; " +
               std::to_string(totals.filtered_out) + " filtered out" + time + "\n\n");
    out_.flush();
  }

  // The listing: a line per check, then (pretty only) the count. Flushed once, at its end, for
  // a listing of many checks is read whole.
  void check_listed(const CheckEntry& entry, bool) override {
    out_.write(entry.name);
    out_.write(": test\n");
  }

  void list_finished(std::size_t count, std::size_t) override {
    if (!terse_) {
      // The blank line parts the names from the count. An empty listing has no names, so it prints
      // just "0 tests, 0 benchmarks".
      if (count != 0) out_.write("\n");
      out_.write(std::to_string(count) + (count == 1 ? " test" : " tests") + ", 0 benchmarks\n");
    }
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
        colored(over_time(report) ? "FAILED (time limit exceeded)" : "FAILED", kRed);
        break;
      case Status::ignored:
        colored("ignored", kYellow);
        // The reason is optional; without one the line ends after "ignored".
        if (const auto reason = ignore_reason(report)) {
          out_.write(", ");
          out_.write(*reason);
        }
        break;
    }
    if (report.status != Status::ignored) write_time(report);
    // The passing try comes after all the failed ones, hence the 1 added: two failed tries give
    // "passed on try 3".
    if (report.flaky()) {
      out_.write(" (flaky: passed on try " + std::to_string(report.failed_tries.size() + 1) + ")");
    }
    out_.write("\n");
  }

  // " <0.001s>" with --report-time or --ensure-time, coloured against the time limits.
  void write_time(const CheckReport& report) {
    // Time limits alone are enough to show the time, because the colour that reports them is
    // carried by the time text.
    if (!style_.report_time && !style_.time_limits) return;
    // Left empty when there are no limits or the time is within them; the time is then written
    // plain.
    std::string_view color;
    if (style_.time_limits) {
      const TimeLimit& limit = style_.time_limits->of(report.entry->kind);
      const double ms = report.seconds * 1000.0;
      // The critical limit is tested first, since a time above it would usually pass the warning
      // test too. Both tests are strict. With a warning limit of 500 ms and a critical one of 1000
      // ms, 0.5 s stays plain, 0.75 s is yellow and 1.2 s is red.
      if (ms > static_cast<double>(limit.critical.count())) {
        color = kRed;
      } else if (ms > static_cast<double>(limit.warn.count())) {
        color = kYellow;
      }
    }
    out_.write(" ");
    const std::string time = "<" + exec_time_text(report.seconds) + ">";
    if (color.empty()) {
      out_.write(time);
    } else {
      colored(time, color);
    }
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
    // The counter still excludes the mark just written, so the 88th mark is seen as 87, and 87 %
    // 88 == 87 ends the line. With 200 checks the line closes with " 88/200". The increment has to
    // stay below this test.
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
    std::string heading = "\n";
    heading += title;
    heading += ":\n";
    out_.write(heading);
    std::string blocks;
    // These views point into the check entries, not into the reports, and are used only within
    // this call, so the entries must stay alive until it returns.
    std::vector<std::string_view> names;
    for (const CheckReport& report : reports) {
      names.push_back(report.entry->name);
      const std::string text = shown_text(report);
      // The name was added above this test, so a check without output is still listed below.
      if (text.empty()) continue;
      blocks += "---- ";
      blocks += report.entry->name;
      blocks += " stdout ----\n";
      blocks += text;
      blocks += "\n";
    }
    if (!blocks.empty()) {
      out_.write("\n");
      out_.write(blocks);
    }
    // The heading is written a second time to introduce the name list. If no check had output, the
    // two headings follow each other directly.
    out_.write(heading);
    // Only the names are sorted; the output blocks above keep the order of the reports.
    std::sort(names.begin(), names.end());
    for (std::string_view name : names) {
      out_.write("    ");
      out_.write(name);
      out_.write("\n");
    }
  }

  void colored(std::string_view word, std::string_view color) {
    if (style_.color) out_.write(color);
    out_.write(word);
    if (style_.color) out_.write(kReset);
  }

  ReportStyle style_;
  Writer& out_;
  const bool terse_;
  std::size_t total_ = 0;
  std::size_t terse_count_ = 0;
};

std::unique_ptr<Reporter> make_pretty(const ReportStyle& style, Writer& out) {
  return std::make_unique<TextReporter>(style, out, false);
}

std::unique_ptr<Reporter> make_terse(const ReportStyle& style, Writer& out) {
  return std::make_unique<TextReporter>(style, out, true);
}

// The same factory serves running and listing, as TextReporter handles both sets of calls. The
// array has static storage, so the span returned below stays valid after the call.
constexpr ReportFormat kFormats[] = {
    {.name = "pretty", .stream = make_pretty, .list = make_pretty},
    {.name = "terse", .stream = make_terse, .list = make_terse},
};

}  // namespace

std::span<const ReportFormat> text_reporter_formats() {
  return kFormats;
}

}  // namespace vesk::checks::inline VESK_ABI::detail
