#include <vesk/checks/detail/report_file.hpp>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include <vesk/checks/detail/descriptors.hpp>
#include <vesk/checks/format.hpp>
#include <vesk/text/shown.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

void ReportFile::replace(std::string_view contents) noexcept {
  if (error_ != 0) return;
  try {
    // Beside the file, in the same folder, so that the rename replaces it in one step.
    const std::string beside =
        path_ + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(serial_++);
    const int fd = ::open(beside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
      error_ = errno;
      return;
    }
    const bool written = write_all(fd, contents);
    const int write_error = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(beside.c_str(), path_.c_str()) != 0) {
      error_ = !written ? write_error : errno != 0 ? errno : EIO;
      ::unlink(beside.c_str());
    }
  } catch (...) {
    error_ = ENOMEM;
  }
}

std::optional<std::string> ReportFile::error() const {
  if (error_ == 0) return std::nullopt;
  return text::shown_word(path_) + ": " +
         std::error_code(error_, std::generic_category()).message();
}

namespace {

// A stream report written into memory and kept in a file: the file is replaced whenever the
// report says something a reader waits for: the start, a check's end, the end.
class KeptInFile final : public FileReporter {
 public:
  KeptInFile(StreamReporterMaker stream, const ReportStyle& style, std::string path)
      : out_(buffer_), reporter_(stream(style, out_)), file_(std::move(path)) {}

  void run_started(std::size_t count, std::optional<std::uint64_t> shuffle_seed) override {
    reporter_->run_started(count, shuffle_seed);
    keep();
  }
  void iteration_started(std::size_t index) override { reporter_->iteration_started(index); }
  void check_started(const CheckEntry& entry) override { reporter_->check_started(entry); }
  void check_running_long(const CheckEntry& entry, std::chrono::milliseconds threshold) override {
    reporter_->check_running_long(entry, threshold);
  }
  void check_finished(const CheckReport& report) override {
    reporter_->check_finished(report);
    keep();
  }
  void iteration_finished(std::size_t index, const RunTotals& totals) override {
    reporter_->iteration_finished(index, totals);
  }
  void run_finished(const RunTotals& totals) override {
    reporter_->run_finished(totals);
    keep();
  }
  // A listing is not kept: report files hold runs.

  std::optional<std::string> error() const override { return file_.error(); }

 private:
  void keep() {
    if (out_.failed()) {
      file_.fail(out_.error());
    } else {
      file_.replace(buffer_);
    }
  }

  std::string buffer_;
  Writer out_;
  std::unique_ptr<Reporter> reporter_;
  ReportFile file_;
};

}  // namespace

}  // namespace vesk::checks::inline VESK_ABI::detail

namespace vesk::checks::inline VESK_ABI {

std::unique_ptr<FileReporter> keep_in_file(StreamReporterMaker stream, const ReportStyle& style,
                                           std::string path) {
  return std::make_unique<detail::KeptInFile>(stream, style, std::move(path));
}

}  // namespace vesk::checks::inline VESK_ABI
