#pragma once
// What the report formats say alike of a check.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include <vesk/abi.hpp>
#include <vesk/checks/report.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

/// What the report shows of a check under its name: `output`, then its note. A note of the
/// runner's own about how the check ended is a line of its own, as an abort record is; the
/// notes that judge an expected failure follow libtest's layout.
std::string shown_text(const CheckReport& report, const std::string& output);
std::string shown_text(const CheckReport& report);

/// The kind of a failure in JUnit's `type`: panic, crash, exit, timeout or failure.
std::string_view failure_type(const CheckReport& report);

/// A failure in a line, for the formats that give one: the runner's reason, else the abort
/// message.
std::string_view failure_message(const CheckReport& report);

/// A failure in full, for the formats that carry it apart from the output: what the pretty
/// report shows under the check's name, with the abort record last even where `--nocapture`
/// sent the output elsewhere.
std::string failure_text(const CheckReport& report);

/// Why a check was ignored, when there is a reason: the runner's (it never started), else the
/// entry's.
std::optional<std::string_view> ignore_reason(const CheckReport& report);

/// A duration in seconds without trailing zeros: "60", "0.25".
std::string seconds_text(std::chrono::milliseconds duration);

/// libtest's execution time: "0.001s".
std::string exec_time_text(double seconds);

/// Why a check that passed over its time limit failed, in libtest's words.
inline constexpr std::string_view kTimeLimitReason = "time limit exceeded";

}  // namespace vesk::checks::inline VESK_ABI::detail
