// JSON lines, libtest's machine-readable report: one event per line, on a stream or kept in a
// file.

#include <string>
#include <string_view>
#include <utility>

#include <vesk/checks/detail/json.hpp>
#include <vesk/checks/detail/report_file.hpp>
#include <vesk/checks/detail/report_parts.hpp>
#include <vesk/checks/detail/reporters.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

namespace {

class JsonReporter final : public Reporter {
 public:
  JsonReporter(const ReportStyle& style, Writer& out) : style_(style), out_(out) {}

  void run_started(std::size_t count, std::optional<std::uint64_t> shuffle_seed) override {
    std::string text =
        R"({ "type": "suite", "event": "started", "test_count": )" + std::to_string(count);
    if (shuffle_seed) text += R"(, "shuffle_seed": )" + std::to_string(*shuffle_seed);
    line(text + " }");
  }

  void check_started(const CheckEntry& entry) override { test_event("started", entry); }

  void check_running_long(const CheckEntry& entry, std::chrono::milliseconds) override {
    test_event("timeout", entry);
  }

  // libtest's order of fields: type, name, event, exec_time, stdout, then the reason.
  void check_finished(const CheckReport& report) override {
    const CheckEntry& entry = *report.entry;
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
    if (style_.report_time || style_.time_limits) {
      text += R"(, "exec_time": )";
      append_json_seconds(text, report.seconds);
    }
    if ((!ok || style_.show_output) && !report.output.empty()) {
      text += R"(, "stdout": )";
      append_json_string(text, report.output);
    }
    if (report.fault == Fault::time_limit) {
      text += R"(, "reason": )";
      append_json_string(text, kTimeLimitReason);
    } else if (!report.note.empty()) {
      text += R"(, "message": )";
      append_json_string(text, report.note);
    }
    if (!report.failed_tries.empty()) {
      text += R"(, "tries": )" + std::to_string(report.failed_tries.size() + 1);
      if (report.flaky()) text += R"(, "flaky": true)";
    }
    line(text + " }");
  }

  void run_finished(const RunTotals& totals) override {
    std::string text = R"({ "type": "suite", "event": ")";
    text += totals.succeeded() ? "ok" : "failed";
    text += R"(", "passed": )" + std::to_string(totals.passed) + R"(, "failed": )" +
            std::to_string(totals.failed) + R"(, "ignored": )" + std::to_string(totals.ignored) +
            R"(, "measured": )" + std::to_string(totals.measured) + R"(, "filtered_out": )" +
            std::to_string(totals.filtered_out) + R"(, "exec_time": )";
    append_json_seconds(text, totals.seconds);
    line(text + " }");
  }

 private:
  void test_event(std::string_view event, const CheckEntry& entry) {
    std::string text = R"({ "type": "test", "event": ")";
    text += event;
    text += R"(", "name": )";
    append_json_string(text, entry.name);
    line(text + " }");
  }

  void line(std::string text) {
    text += '\n';
    out_.write(text);
    out_.flush();
  }

  ReportStyle style_;
  Writer& out_;
};

// The same lines kept in a file: the file holds every line so far after each finished check.
class JsonFileReporter final : public FileReporter {
 public:
  JsonFileReporter(const ReportStyle& style, std::string path)
      : buffer_out_(buffer_), lines_(style, buffer_out_), file_(std::move(path)) {}

  void run_started(std::size_t count, std::optional<std::uint64_t> shuffle_seed) override {
    lines_.run_started(count, shuffle_seed);
    file_.replace(buffer_);
  }
  void check_started(const CheckEntry& entry) override { lines_.check_started(entry); }
  void check_running_long(const CheckEntry& entry, std::chrono::milliseconds threshold) override {
    lines_.check_running_long(entry, threshold);
  }
  void check_finished(const CheckReport& report) override {
    lines_.check_finished(report);
    file_.replace(buffer_);
  }
  void run_finished(const RunTotals& totals) override {
    lines_.run_finished(totals);
    file_.replace(buffer_);
  }
  std::optional<std::string> error() const override { return file_.error(); }

 private:
  std::string buffer_;
  Writer buffer_out_;
  JsonReporter lines_;
  ReportFile file_;
};

}  // namespace

std::unique_ptr<Reporter> make_json_reporter(const ReportStyle& style, Writer& out) {
  return std::make_unique<JsonReporter>(style, out);
}

std::unique_ptr<FileReporter> make_json_file_reporter(const ReportStyle& style, std::string path) {
  return std::make_unique<JsonFileReporter>(style, std::move(path));
}

}  // namespace vesk::checks::inline VESK_ABI::detail
