#pragma once
// How the runner captures what a check writes: per thread, through `output()` and the
// standard streams.

#include <optional>
#include <ostream>
#include <streambuf>

#include <vesk/abi.hpp>
#include <vesk/checks/capture.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

/// Binds `output()` of the current thread to a stream over `buffer` for the scope's lifetime,
/// and, when `standard` is given, what the thread writes to std::cout, std::cerr and std::clog
/// while a `StandardCapture` is installed.
class OutputScope {
 public:
  explicit OutputScope(std::streambuf& buffer, std::streambuf* standard = nullptr) noexcept;
  ~OutputScope();
  OutputScope(const OutputScope&) = delete;
  OutputScope& operator=(const OutputScope&) = delete;

  /// The stream over the scope's buffer. It is made on first use: most checks never write,
  /// and setting a stream up costs more than many a check.
  std::ostream& stream() noexcept;

 private:
  std::streambuf& buffer_;
  std::optional<std::ostream> stream_;
  OutputScope* previous_;
  std::streambuf* previous_standard_;
};

/// From now on, what the calling thread writes goes where the process's streams go, not to a
/// check's capture: for a child process forked from a check's thread.
void release_thread_capture() noexcept;

/// A stream buffer without a buffer of its own: each write goes to the current thread's
/// capture target when it has one, else to `original`. It keeps no state that writes change,
/// so any number of threads may write through it at once.
class DispatchBuf final : public std::streambuf {
 public:
  explicit DispatchBuf(std::streambuf* original) noexcept : original_(original) {}
  std::streambuf* original() const noexcept { return original_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  std::streambuf* target() const noexcept;
  std::streambuf* const original_;
};

/// Gives std::cout, std::cerr and std::clog back the formatting state a program starts with
/// (flags, fill, precision, width, exceptions, error state) where a check changed it. It only
/// reads what is unchanged, so a check's thread may call it while others write.
void restore_standard_streams() noexcept;

/// Settles what the standard streams set up on first use, so that `restore_standard_streams`
/// only reads. Call it before the check threads start.
void prepare_standard_streams() noexcept;

/// While alive, std::cout, std::cerr and std::clog write through `DispatchBuf`s, so that what a
/// check's own thread writes to them is that check's output and what other threads write
/// passes through untouched. Build and destroy it while no other thread uses these streams.
class StandardCapture {
 public:
  StandardCapture();
  ~StandardCapture();
  StandardCapture(const StandardCapture&) = delete;
  StandardCapture& operator=(const StandardCapture&) = delete;

 private:
  DispatchBuf cout_;
  DispatchBuf cerr_;
  DispatchBuf clog_;
};

}  // namespace vesk::checks::inline VESK_ABI::detail
