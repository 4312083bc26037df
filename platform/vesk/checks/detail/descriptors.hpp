#pragma once
// Writing to and reading from file descriptors whole, through interruptions and short
// transfers. Nothing here allocates or takes a lock, so it may run anywhere, in an exit
// handler too.

#include <cerrno>
#include <cstddef>
#include <string_view>

#include <unistd.h>

#include <vesk/abi.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

/// Writes all of `text` to `fd`; false when a write fails.
inline bool write_all(int fd, std::string_view text) noexcept {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace vesk::checks::inline VESK_ABI::detail
