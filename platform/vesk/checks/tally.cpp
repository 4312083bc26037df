/*
 * Turns the events of a run, given by position in the selected checks, into reporter calls and
 * totals. A result passes the time limit, then the retry rule, and is reported and counted only
 * once final. Positions of failures held back for another try gather until `take_retries` hands
 * them over.
 */
#include <vesk/checks/detail/tally.hpp>

#include <utility>

namespace vesk::checks::inline VESK_ABI::detail {

Tally::Tally(Reporter& reporter, std::span<const Selected> checks, std::size_t filtered_out,
             TallyRules rules)
    : reporter_(reporter),
      checks_(checks),
      rules_(rules),
      announced_(checks.size(), false),
      failed_tries_(rules.retries != 0 ? checks.size() : 0) {
  totals_.filtered_out = filtered_out;
}

void Tally::started(std::size_t position) {
  // A retried check starts again, but is announced once.
  if (announced_[position]) return;
  announced_[position] = true;
  reporter_.check_started(*checks_[position].entry);
}

void Tally::running_long(std::size_t position, std::chrono::milliseconds threshold) {
  reporter_.check_running_long(*checks_[position].entry, threshold);
}

void Tally::finished(std::size_t position, CheckReport report) {
  if (rules_.time_limits && report.status == Status::ok) {
    const auto limit = rules_.time_limits->of(report.entry->kind).critical;
    if (report.seconds * 1000.0 > static_cast<double>(limit.count())) {
      // Changed before the retry rule, so a check over its limit can be retried too.
      report.status = Status::failed;
      report.fault = Fault::time_limit;
    }
  }
  if (rules_.retries != 0) {
    std::vector<CheckReport>& tries = failed_tries_[position];
    // With `retries` at 2, two failures are held back; a third is reported, carrying both.
    if (report.status == Status::failed && tries.size() < rules_.retries) {
      tries.push_back(std::move(report));
      retries_.push_back(position);
      return;
    }
    report.failed_tries = std::move(tries);
  }
  // Must precede the switch, which may move the report away.
  reporter_.check_finished(report);
  switch (report.status) {
    case Status::ok:
      ++totals_.passed;
      totals_.successes.push_back(std::move(report));
      break;
    case Status::failed:
      ++totals_.failed;
      totals_.failures.push_back(std::move(report));
      break;
    case Status::ignored:
      ++totals_.ignored;
      break;
  }
}

std::vector<std::size_t> Tally::take_retries() {
  return std::exchange(retries_, {});
}

void Tally::skip_unstarted(std::string_view why) {
  for (std::size_t position = 0; position < checks_.size(); ++position) {
    if (announced_[position]) continue;
    started(position);
    CheckReport report;
    report.entry = checks_[position].entry;
    // An ignored report is neither timed nor retried.
    report.status = Status::ignored;
    report.note = std::string(why);
    finished(position, std::move(report));
  }
}

const RunTotals& Tally::close(double seconds) {
  totals_.seconds = seconds;
  return totals_;
}

}  // namespace vesk::checks::inline VESK_ABI::detail
