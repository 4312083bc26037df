#pragma once
// Where a report format writes: a C stream that keeps its first write error, so the runner can
// stop cleanly instead of failing (or dying of SIGPIPE) somewhere later; or a string, for a
// report that is written elsewhere whole (a file).

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

#include <vesk/abi.hpp>

namespace vesk::checks::inline VESK_ABI {

class Writer {
 public:
  explicit Writer(std::FILE* file) noexcept : file_(file), error_(file == nullptr ? EBADF : 0) {}
  explicit Writer(std::string& text) noexcept : text_(&text) {}

  /// Writes `text`; after the first error every further write is dropped.
  void write(std::string_view text) noexcept {
    if (error_ != 0 || text.empty()) return;
    if (text_ != nullptr) {
      try {
        text_->append(text);
      } catch (...) {
        error_ = ENOMEM;
      }
      return;
    }
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) note_error();
  }

  /// Flushes, so that a full disk or a closed pipe shows up now (stdio buffers hide it).
  void flush() noexcept {
    if (error_ != 0 || file_ == nullptr) return;
    errno = 0;
    if (std::fflush(file_) != 0) note_error();
  }

  bool failed() const noexcept { return error_ != 0; }
  std::FILE* file() const noexcept { return file_; }
  /// The errno value of the first failure; 0 while none.
  int error() const noexcept { return error_; }

 private:
  void note_error() noexcept { error_ = errno != 0 ? errno : EIO; }

  std::FILE* file_ = nullptr;
  std::string* text_ = nullptr;
  int error_ = 0;
};

}  // namespace vesk::checks::inline VESK_ABI
