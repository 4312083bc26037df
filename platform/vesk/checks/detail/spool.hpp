#pragma once
// An anonymous file in memory that a test process writes its standard output or error to and
// the supervising process reads, at its own pace, by offset. Unlike a pipe it never makes the
// writer wait, keeps what a process wrote when it dies, and tells how much was written so far.

#include <cstdint>
#include <optional>
#include <string>

#include <vesk/abi.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

class Spool {
 public:
  /// A new, empty spool opened for appending (close-on-exec); none when the system refuses.
  static std::optional<Spool> open();

  Spool(Spool&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Spool& operator=(Spool&& other) noexcept;
  Spool(const Spool&) = delete;
  Spool& operator=(const Spool&) = delete;
  ~Spool();

  int fd() const noexcept { return fd_; }
  /// How many bytes were written so far.
  std::uint64_t size() const noexcept;
  /// The bytes from `from` to `to`, or as many of them as there are.
  std::string read(std::uint64_t from, std::uint64_t to) const;

 private:
  explicit Spool(int fd) noexcept : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace vesk::checks::inline VESK_ABI::detail
