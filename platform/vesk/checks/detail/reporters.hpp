#pragma once
// The report formats, each a reporter writing to the run's output.

#include <memory>

#include <vesk/checks/detail/writer.hpp>
#include <vesk/checks/report.hpp>

namespace vesk::checks::detail {

/// A reporter writing `style.format` to `out`. It flushes after each event.
std::unique_ptr<Reporter> make_reporter(const ReportStyle& style, Writer& out);

}  // namespace vesk::checks::detail
