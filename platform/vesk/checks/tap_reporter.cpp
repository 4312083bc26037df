// TAP version 13, the Test Anything Protocol that `prove` and CI plugins read: a line per check
// as it ends, numbered in that order, a YAML block under a failure, and the plan last. With the
// plan last, a report cut short anywhere (a killed run, a file read mid-run) has none and reads
// as failed; failures of the run that belong to no check become failed lines of their own.

#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <vesk/checks/detail/json.hpp>
#include <vesk/checks/detail/report_parts.hpp>
#include <vesk/checks/format.hpp>
#include <vesk/text/utf8.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

namespace {

// Text on one line of TAP: control characters become their Control Pictures (as in JUnit),
// bytes that are not UTF-8 U+FFFD. A description also stops at `#` unless it is escaped, so
// there `\` and `#` are escaped; what follows a directive is taken as it stands.
void append_line_text(std::string& out, std::string_view bytes, bool description = true) {
  for (const char c : text::lossy(bytes)) {
    const auto u = static_cast<unsigned char>(c);
    if (description && (c == '\\' || c == '#')) {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7F) {
      // U+2400 + c (U+2421 for DEL) in UTF-8: E2 90 80+c.
      out += "\xE2\x90";
      out += static_cast<char>(0x80 + (u == 0x7F ? 0x21 : u));
    } else {
      out += c;
    }
  }
}

// The YAML block under a test line: `key: value` lines between `---` and `...`.
class Diagnostics {
 public:
  void text(std::string_view key, std::string_view value) {
    start(key);
    append_quoted<Quoting::yaml>(lines_, value);
    lines_ += '\n';
  }
  void plain(std::string_view key, std::string_view value) {
    start(key);
    lines_ += value;
    lines_ += '\n';
  }
  void append_to(std::string& out) const {
    if (lines_.empty()) return;
    out += "  ---\n";
    out += lines_;
    out += "  ...\n";
  }

 private:
  void start(std::string_view key) {
    lines_ += "  ";
    lines_ += key;
    lines_ += ": ";
  }

  std::string lines_;
};

class TapReporter final : public Reporter {
 public:
  TapReporter(const ReportStyle& style, Writer& out) : style_(style), out_(out) {}

  void run_started(std::size_t, std::optional<std::uint64_t> shuffle_seed) override {
    std::string text = "TAP version 13\n";
    if (shuffle_seed) text += "# shuffle seed: " + std::to_string(*shuffle_seed) + "\n";
    write(text);
  }

  void check_running_long(const CheckEntry& entry, std::chrono::milliseconds threshold) override {
    std::string text = "# test ";
    append_line_text(text, entry.name, false);
    write(text + " has been running for over " + seconds_text(threshold) + " seconds\n");
  }

  void check_finished(const CheckReport& report) override {
    std::string text = report.status == Status::failed ? "not ok " : "ok ";
    text += std::to_string(++number_) + " - ";
    append_line_text(text, report.entry->name);
    Diagnostics yaml;
    switch (report.status) {
      case Status::ignored:
        text += " # SKIP";
        if (const auto reason = ignore_reason(report)) {
          text += ' ';
          append_line_text(text, *reason, false);
        }
        break;
      case Status::failed:
        yaml.text("message", failure_message(report));
        yaml.plain("severity", "fail");
        yaml.plain("type", failure_type(report));
        yaml.text("output", failure_text(report));
        break;
      case Status::ok:
        if (style_.show_output && !report.output.empty()) yaml.text("output", report.output);
        break;
    }
    if (report.status != Status::ignored && (style_.report_time || style_.time_limits)) {
      std::string ms;
      append_json_seconds(ms, report.seconds * 1000.0);
      yaml.plain("duration_ms", ms);
    }
    if (!report.failed_tries.empty()) {
      yaml.plain("tries", std::to_string(report.failed_tries.size() + 1));
      if (report.flaky()) yaml.plain("flaky", "true");
    }
    text += '\n';
    yaml.append_to(text);
    write(text);
  }

  void run_finished(const RunTotals& totals) override {
    std::string text;
    for (const std::string& error : totals.errors) {
      text += "not ok " + std::to_string(++number_) + " - ";
      append_line_text(text, error);
      text += '\n';
      Diagnostics yaml;
      yaml.text("message", error);
      yaml.plain("severity", "fail");
      yaml.append_to(text);
    }
    char time[64];
    std::snprintf(time, sizeof time, "%.2fs", totals.seconds);
    text += "# " + std::to_string(totals.passed) + " passed; " + std::to_string(totals.failed) +
            " failed; " + std::to_string(totals.ignored) + " ignored; " +
            std::to_string(totals.filtered_out) + " filtered out; finished in " + time + "\n";
    text += "1.." + std::to_string(number_) + "\n";
    write(text);
  }

 private:
  void write(const std::string& text) {
    out_.write(text);
    out_.flush();
  }

  ReportStyle style_;
  Writer& out_;
  std::size_t number_ = 0;
};

std::unique_ptr<Reporter> make_tap(const ReportStyle& style, Writer& out) {
  return std::make_unique<TapReporter>(style, out);
}

std::unique_ptr<FileReporter> make_tap_file(const ReportStyle& style, std::string path) {
  return keep_in_file(make_tap, style, std::move(path));
}

// A listing has no TAP form: it lists as pretty does.
constexpr ReportFormat kFormats[] = {
    {.name = "tap", .stream = make_tap, .file = make_tap_file, .owns_stdout = true},
};

}  // namespace

std::span<const ReportFormat> tap_reporter_formats() {
  return kFormats;
}

}  // namespace vesk::checks::inline VESK_ABI::detail
