/*
 * Turns a check's report into the strings to show for it, and durations into text. No state is
 * kept; a view of the report's note or message is valid only while that report lives.
 */
#include <vesk/checks/detail/report_parts.hpp>

#include <cstdio>

namespace vesk::checks::inline VESK_ABI::detail {

std::string shown_text(const CheckReport& report, const std::string& output) {
  std::string text = output;
  if (!report.note.empty()) {
    text += "note: " + report.note;
    // Without a fault the note ends the text with no line break, so callers can't count on one.
    if (report.fault != Fault::none) text += '\n';
  }
  return text;
}

std::string shown_text(const CheckReport& report) {
  return shown_text(report, report.output);
}

std::string_view failure_type(const CheckReport& report) {
  // The abort record wins over the fault: a check that panicked and then timed out is a "panic".
  if (!report.panic.empty()) return "panic";
  switch (report.fault) {
    case Fault::crashed:
      return "crash";
    case Fault::exited:
      return "exit";
    case Fault::timed_out:
    case Fault::time_limit:
      return "timeout";
    case Fault::none:
    case Fault::no_thread:
      break;
  }
  return "failure";
}

std::string_view failure_message(const CheckReport& report) {
  if (report.fault == Fault::time_limit) return kTimeLimitReason;
  return report.note.empty() ? report.message : report.note;
}

std::string failure_text(const CheckReport& report) {
  // With `--nocapture` the output is empty, so the abort record stands in for it.
  return shown_text(report, report.output.empty() ? report.panic : report.output);
}

std::optional<std::string_view> ignore_reason(const CheckReport& report) {
  // Without a note, `entry` must not be null.
  if (!report.note.empty()) return report.note;
  return report.entry->ignore_message;
}

std::string seconds_text(std::chrono::milliseconds duration) {
  const auto ms = duration.count();
  if (ms % 1000 == 0) return std::to_string(ms / 1000);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3f", static_cast<double>(ms) / 1000.0);
  // 1500 ms gives "1.500", then "1.5"; whole seconds returned above, so a nonzero decimal stops
  // the loop before the point.
  std::string text = buffer;
  while (text.back() == '0') text.pop_back();
  return text;
}

std::string exec_time_text(double seconds) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.3fs", seconds);
  return buffer;
}

}  // namespace vesk::checks::inline VESK_ABI::detail
