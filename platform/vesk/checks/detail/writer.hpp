#pragma once
// A report sink over a C stream that keeps its first write error, so the runner can stop
// cleanly instead of failing (or dying of SIGPIPE) somewhere later.

#include <cerrno>
#include <cstdio>
#include <string_view>

namespace vesk::checks::detail {

class Writer {
 public:
  explicit Writer(std::FILE* file) noexcept : file_(file), error_(file == nullptr ? EBADF : 0) {}

  /// Writes `text`; after the first error every further write is dropped.
  void write(std::string_view text) noexcept {
    if (error_ != 0 || text.empty()) return;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) note_error();
  }

  /// Flushes, so that a full disk or a closed pipe shows up now (stdio buffers hide it).
  void flush() noexcept {
    if (error_ != 0) return;
    errno = 0;
    if (std::fflush(file_) != 0) note_error();
  }

  bool failed() const noexcept { return error_ != 0; }
  std::FILE* file() const noexcept { return file_; }
  /// The errno value of the first failure; 0 while none.
  int error() const noexcept { return error_; }

 private:
  void note_error() noexcept { error_ = errno != 0 ? errno : EIO; }

  std::FILE* file_;
  int error_;
};

}  // namespace vesk::checks::detail
