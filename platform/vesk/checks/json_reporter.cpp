// JSON lines, libtest's machine-readable report and listing: one event per line, on a stream
// or kept in a file.

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <vesk/checks/detail/json.hpp>
#include <vesk/checks/detail/names.hpp>
#include <vesk/checks/detail/report_parts.hpp>
#include <vesk/checks/format.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

namespace {

// The kinds as the listing names them.
constexpr NameTable<CheckKind, 4> kKindNames({{CheckKind::unit, "unit"},
                                              {CheckKind::integration, "integration"},
                                              {CheckKind::doc_example, "doc_example"},
                                              {CheckKind::unknown, "unknown"}});

// Writes the events of a run and those of a listing, each as one JSON object on a line of its own.
// The run's events go through `line`, which flushes each; the listing writes to `out_` directly
// and flushes at its end.
class JsonReporter final : public Reporter {
 public:
  JsonReporter(const ReportStyle& style, Writer& out) : style_(style), out_(out) {}

  void run_started(std::size_t count, std::optional<std::uint64_t> shuffle_seed) override {
    // The object is left open so that optional fields can follow, and is closed as it is written.
    // With 12 checks and seed 7 it ends in "test_count": 12, "shuffle_seed": 7 }.
    std::string text =
        R"({ "type": "suite", "event": "started", "test_count": )" + std::to_string(count);
    if (shuffle_seed) text += R"(, "shuffle_seed": )" + std::to_string(*shuffle_seed);
    line(text + " }");
  }

  void check_started(const CheckEntry& entry) override { test_event("started", entry); }

  // The time passed is not reported. This event does not stand for the check's end, which
  // `check_finished` writes on its own line.
  void check_running_long(const CheckEntry& entry, std::chrono::milliseconds) override {
    test_event("timeout", entry);
  }

  // libtest's order of fields: type, name, event, exec_time, stdout, then the reason.
  void check_finished(const CheckReport& report) override {
    const CheckEntry& entry = *report.entry;
    // An ignored check has its event before its name, and carries neither time nor output, so it
    // is written apart and returns early.
    if (report.status == Status::ignored) {
      std::string text = R"({ "type": "test", "event": "ignored", "name": )";
      append_json_string(text, entry.name);
      if (const auto reason = ignore_reason(report)) {
        text += R"(, "message": )";
        append_json_string(text, *reason);
      }
      line(text + " }");
      return;
    }
    const bool ok = report.status == Status::ok;
    std::string text = R"({ "type": "test", "name": )";
    append_json_string(text, entry.name);
    text += ok ? R"(, "event": "ok")" : R"(, "event": "failed")";
    // Time limits bring the time into the report even when `report_time` is off.
    if (style_.report_time || style_.time_limits) {
      text += R"(, "exec_time": )";
      append_json_seconds(text, report.seconds);
    }
    // A failed check shows its output regardless of the style, a passed one only with
    // `show_output`; empty output leaves the field out.
    if ((!ok || style_.show_output) && !report.output.empty()) {
      text += R"(, "stdout": )";
      append_json_string(text, report.output);
    }
    // Passing the time limit is told under "reason" with a fixed text, and then a note is not
    // written; any other note goes under "message".
    if (report.fault == Fault::time_limit) {
      text += R"(, "reason": )";
      append_json_string(text, kTimeLimitReason);
    } else if (!report.note.empty()) {
      text += R"(, "message": )";
      append_json_string(text, report.note);
    }
    // The last try is not among the failed ones, hence the 1: two failed tries before it give
    // "tries": 3. A check with no failed tries gets neither field.
    if (!report.failed_tries.empty()) {
      text += R"(, "tries": )" + std::to_string(report.failed_tries.size() + 1);
      if (report.flaky()) text += R"(, "flaky": true)";
    }
    line(text + " }");
  }

  void run_finished(const RunTotals& totals) override {
    std::string text = R"({ "type": "suite", "event": ")";
    // The verdict is taken from `succeeded()` rather than from the count of failures written
    // beside it.
    text += totals.succeeded() ? "ok" : "failed";
    text += R"(", "passed": )" + std::to_string(totals.passed) + R"(, "failed": )" +
            std::to_string(totals.failed) + R"(, "ignored": )" + std::to_string(totals.ignored) +
            R"(, "measured": )" + std::to_string(totals.measured) + R"(, "filtered_out": )" +
            std::to_string(totals.filtered_out) + R"(, "exec_time": )";
    append_json_seconds(text, totals.seconds);
    line(text + " }");
  }

  // The listing, libtest's discovery events. Flushed once, at its end: it is read whole.
  void list_started(std::size_t) override {
    out_.write("{ \"type\": \"suite\", \"event\": \"discovery\" }\n");
  }

  void check_listed(const CheckEntry& e, bool ignored) override {
    std::string text = R"({ "type": "test", "event": "discovered", "name": )";
    append_json_string(text, e.name);
    text += R"(, "kind": ")";
    // A kind missing from the table is written as "unknown" too.
    text += kKindNames.name_of(e.kind, "unknown");
    text += ignored ? R"(", "ignore": true)" : R"(", "ignore": false)";
    text += R"(, "ignore_message": )";
    // The field is written for each check, as an empty string when there is no message.
    append_json_string(text, e.ignore_message.value_or(""));
    text += R"(, "source_path": )";
    append_json_string(text, e.source_path);
    text += R"(, "start_line": )" + std::to_string(e.start_line) + R"(, "start_col": )" +
            std::to_string(e.start_col) + R"(, "end_line": )" + std::to_string(e.end_line) +
            R"(, "end_col": )" + std::to_string(e.end_col) + " }\n";
    out_.write(text);
  }

  // The count of checks serves as both "tests" and "total", with benchmarks fixed at 0.
  void list_finished(std::size_t count, std::size_t ignored) override {
    const std::string tests = std::to_string(count);
    out_.write(R"({ "type": "suite", "event": "completed", "tests": )" + tests +
               R"(, "benchmarks": 0, "total": )" + tests + R"(, "ignored": )" +
               std::to_string(ignored) + " }\n");
    out_.flush();
  }

 private:
  // `event` goes in unescaped, so it must be plain text such as "started"; the name is escaped.
  void test_event(std::string_view event, const CheckEntry& entry) {
    std::string text = R"({ "type": "test", "event": ")";
    text += event;
    text += R"(", "name": )";
    append_json_string(text, entry.name);
    line(text + " }");
  }

  // Takes the text by value to add the newline, so that the whole line goes out in one write. The
  // flush lets a reader see each event as it happens.
  void line(std::string text) {
    text += '\n';
    out_.write(text);
    out_.flush();
  }

  ReportStyle style_;
  // Only referred to, so the writer must outlive the reporter.
  Writer& out_;
};

std::unique_ptr<Reporter> make_json(const ReportStyle& style, Writer& out) {
  return std::make_unique<JsonReporter>(style, out);
}

std::unique_ptr<FileReporter> make_json_file(const ReportStyle& style, std::string path) {
  // The file form reuses the stream reporter, so both write the same events.
  return keep_in_file(make_json, style, std::move(path));
}

// `make_json` serves both as stream and as listing because the one class handles both sets of
// events. Other text on standard output would break the lines of JSON, hence `owns_stdout`.
constexpr ReportFormat kFormats[] = {
    {.name = "json",
     .stream = make_json,
     .file = make_json_file,
     .owns_stdout = true,
     .list = make_json},
};

}  // namespace

// The span refers to the static array, so it stays valid after the return.
std::span<const ReportFormat> json_reporter_formats() {
  return kFormats;
}

}  // namespace vesk::checks::inline VESK_ABI::detail
