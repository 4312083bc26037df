#include <vesk/checks/detail/report_file.hpp>
#include <vesk/text/shown.hpp>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include <vesk/checks/detail/descriptors.hpp>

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

}  // namespace vesk::checks::inline VESK_ABI::detail
