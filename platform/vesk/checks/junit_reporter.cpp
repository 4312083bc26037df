// JUnit XML, the form CI servers read: one testsuite with a testcase per check, in the order
// they finished. On a stream the document is written whole at the end, as a reader could not
// use a part; kept in a file it is whole after each finished check.

#include <chrono>
#include <ctime>
#include <span>
#include <string>
#include <utility>

#include <unistd.h>

#include <vesk/checks/detail/json.hpp>
#include <vesk/checks/detail/report_file.hpp>
#include <vesk/checks/detail/report_parts.hpp>
#include <vesk/checks/detail/xml.hpp>
#include <vesk/checks/format.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

namespace {

// When and where the run took place, which a report kept for later carries.
struct Origin {
  std::string timestamp;  // local time, without a zone, as JUnit's schema has it
  std::string hostname;
};

Origin origin_now() {
  Origin origin;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char stamp[32];
  if (::localtime_r(&now, &local) != nullptr &&
      std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &local) != 0) {
    origin.timestamp = stamp;
  }
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) == 0) origin.hostname = host;
  return origin;
}

void append_attribute(std::string& x, std::string_view name, std::string_view value) {
  x += ' ';
  x += name;
  x += "=\"";
  append_xml_text(x, value, true);
  x += '"';
}

// The testcases, added as checks finish, and the document around them.
class JunitDocument {
 public:
  JunitDocument(const ReportStyle& style, bool all_output)
      : show_output_(style.show_output || all_output) {
    // Every testcase carries the suite's name: escape it once.
    append_xml_text(suite_, style.suite, true);
  }

  void set_shuffle_seed(std::optional<std::uint64_t> seed) { shuffle_seed_ = seed; }
  void set_origin(Origin origin) { origin_ = std::move(origin); }

  void add(const CheckReport& report) {
    std::string& x = cases_;
    x += "    <testcase classname=\"";
    x += suite_;
    x += "\" name=\"";
    append_xml_text(x, report.entry->name, true);
    x += "\" time=\"";
    append_json_seconds(x, report.seconds);
    x += '"';
    std::string inside;
    switch (report.status) {
      case Status::ok:
        add_tries(inside, report, "flakyFailure");
        if (show_output_ && !report.output.empty()) {
          inside += "      <system-out>";
          append_xml_text(inside, report.output, false);
          inside += "</system-out>\n";
        }
        break;
      case Status::ignored:
        inside += "      <skipped";
        if (const auto reason = ignore_reason(report)) append_attribute(inside, "message", *reason);
        inside += "/>\n";
        break;
      case Status::failed:
        add_failure(inside, "failure", report);
        add_tries(inside, report, "rerunFailure");
        break;
    }
    if (inside.empty()) {
      x += "/>\n";
      return;
    }
    x += ">\n";
    x += inside;
    x += "    </testcase>\n";
  }

  std::string render(const RunTotals& totals) const {
    std::string counts = " tests=\"" +
                         std::to_string(totals.passed + totals.failed + totals.ignored) +
                         "\" failures=\"" + std::to_string(totals.failed) + "\" errors=\"" +
                         std::to_string(totals.errors.size()) + "\" skipped=\"" +
                         std::to_string(totals.ignored) + "\" time=\"";
    append_json_seconds(counts, totals.seconds);
    counts += '"';

    std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    doc += "<testsuites name=\"" + suite_ + "\"" + counts + ">\n";
    doc += "  <testsuite name=\"" + suite_ + "\"" + counts;
    if (origin_) {
      if (!origin_->timestamp.empty()) append_attribute(doc, "timestamp", origin_->timestamp);
      if (!origin_->hostname.empty()) append_attribute(doc, "hostname", origin_->hostname);
    }
    doc += ">\n";
    if (shuffle_seed_) {
      doc += "    <properties>\n      <property name=\"shuffle_seed\" value=\"" +
             std::to_string(*shuffle_seed_) + "\"/>\n    </properties>\n";
    }
    doc += cases_;
    doc += "  </testsuite>\n</testsuites>\n";
    return doc;
  }

 private:
  // A failure's element: the failure in a line as its message, in full as its text.
  static void add_failure(std::string& x, std::string_view element, const CheckReport& report) {
    x += "      <";
    x += element;
    append_attribute(x, "type", failure_type(report));
    append_attribute(x, "message", failure_message(report));
    x += '>';
    append_xml_text(x, failure_text(report), false);
    x += "</";
    x += element;
    x += ">\n";
  }

  // The tries before the last, each a failure of the kind Maven's reports name for a check
  // that passed on a retry (flakyFailure) or failed every time (rerunFailure).
  static void add_tries(std::string& x, const CheckReport& report, std::string_view element) {
    for (const CheckReport& tried : report.failed_tries) add_failure(x, element, tried);
  }

  const bool show_output_;
  std::string suite_;  // as an attribute value
  std::string cases_;
  std::optional<std::uint64_t> shuffle_seed_;
  std::optional<Origin> origin_;
};

class JunitReporter final : public Reporter {
 public:
  JunitReporter(const ReportStyle& style, Writer& out) : document_(style, false), out_(out) {}

  void run_started(std::size_t, std::optional<std::uint64_t> shuffle_seed) override {
    document_.set_shuffle_seed(shuffle_seed);
  }
  void check_finished(const CheckReport& report) override { document_.add(report); }
  void run_finished(const RunTotals& totals) override {
    out_.write(document_.render(totals));
    out_.flush();
  }

 private:
  JunitDocument document_;
  Writer& out_;
};

// The document kept in a file, with every check's output, when and where the run took place,
// and the counts so far after each finished check.
class JunitFileReporter final : public FileReporter {
 public:
  JunitFileReporter(const ReportStyle& style, std::string path)
      : document_(style, true), file_(std::move(path)) {
    document_.set_origin(origin_now());
  }

  void run_started(std::size_t, std::optional<std::uint64_t> shuffle_seed) override {
    start_ = std::chrono::steady_clock::now();
    document_.set_shuffle_seed(shuffle_seed);
    file_.replace(document_.render(so_far_));
  }
  void check_finished(const CheckReport& report) override {
    document_.add(report);
    switch (report.status) {
      case Status::ok:
        ++so_far_.passed;
        break;
      case Status::failed:
        ++so_far_.failed;
        break;
      case Status::ignored:
        ++so_far_.ignored;
        break;
    }
    so_far_.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    file_.replace(document_.render(so_far_));
  }
  void run_finished(const RunTotals& totals) override { file_.replace(document_.render(totals)); }
  std::optional<std::string> error() const override { return file_.error(); }

 private:
  JunitDocument document_;
  ReportFile file_;
  RunTotals so_far_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

std::unique_ptr<Reporter> make_junit(const ReportStyle& style, Writer& out) {
  return std::make_unique<JunitReporter>(style, out);
}

std::unique_ptr<FileReporter> make_junit_file(const ReportStyle& style, std::string path) {
  return std::make_unique<JunitFileReporter>(style, std::move(path));
}

// JUnit has no listing of its own: it lists as pretty does.
constexpr ReportFormat kFormats[] = {
    {.name = "junit", .stream = make_junit, .file = make_junit_file, .owns_stdout = true},
};

}  // namespace

std::span<const ReportFormat> junit_reporter_formats() {
  return kFormats;
}

}  // namespace vesk::checks::inline VESK_ABI::detail
