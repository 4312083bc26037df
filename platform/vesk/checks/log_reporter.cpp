// `--logfile`: libtest's log, a line per result as it comes.

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>
#include <utility>

#include <vesk/checks/detail/report_parts.hpp>
#include <vesk/checks/detail/reporters.hpp>
#include <vesk/text/shown.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

namespace {

// Owns the open log file, which is why it cannot be copied: two copies would close the same
// handle. The first error is kept and stops all further writing, and error() reports it.
class LogReporter final : public FileReporter {
 public:
  explicit LogReporter(std::string path) : path_(std::move(path)) {}
  ~LogReporter() override {
    if (file_ != nullptr) std::fclose(file_);
  }
  LogReporter(const LogReporter&) = delete;
  LogReporter& operator=(const LogReporter&) = delete;

  // Opened when a run starts, so that a listing leaves no log behind.
  void run_started(std::size_t, std::optional<std::uint64_t>) override {
    // A further run goes on in the file already open, and a failed opening is not tried again.
    if (file_ != nullptr || error_ != 0) return;
    // The w empties an earlier log; the e closes the handle on exec, so programs started from here
    // do not inherit it.
    file_ = std::fopen(path_.c_str(), "we");
    if (file_ == nullptr) error_ = errno;
  }

  void check_finished(const CheckReport& report) override {
    std::string line;
    switch (report.status) {
      case Status::ok:
        line = "ok ";
        break;
      case Status::failed:
        line = report.fault == Fault::time_limit ? "failed (" + std::string(kTimeLimitReason) + ") "
                                                 : std::string("failed ");
        break;
      case Status::ignored:
        line = "ignored ";
        break;
    }
    line += report.entry->name;
    line += '\n';
    if (file_ == nullptr || error_ != 0) return;
    // Flushed after each line, so results are in the file even if the process ends abruptly, and a
    // write error shows up at once.
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
      // Zero stands for no error in error_, so a failure that left errno at zero is stored as EIO.
      error_ = errno != 0 ? errno : EIO;
    }
  }

  std::optional<std::string> error() const override {
    if (error_ == 0) return std::nullopt;
    return text::shown_word(path_) + ": " +
           std::error_code(error_, std::generic_category()).message();
  }

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  int error_ = 0;
};

}  // namespace

std::unique_ptr<FileReporter> make_log_reporter(std::string path) {
  return std::make_unique<LogReporter>(std::move(path));
}

}  // namespace vesk::checks::inline VESK_ABI::detail
