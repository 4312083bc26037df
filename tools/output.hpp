#pragma once
// How the tools write what they print: whole, flushed, and a failure never silent.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace vesk::tools {

/// A reader that goes away must show up as a write error to report, not kill the process.
inline void report_closed_pipes() {
  std::signal(SIGPIPE, SIG_IGN);
}

/// Writes all of `text` to `stream` and flushes it; false, with errno set, when that fails.
inline bool put(std::FILE* stream, std::string_view text) {
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  return std::fflush(stream) == 0 && written;
}

/// Reports on standard error that writing to standard output failed (a full disk, a reader
/// gone) and gives the exit status for it.
inline int write_failed(std::string_view program) {
  const std::string reason = std::strerror(errno != 0 ? errno : EIO);
  std::fprintf(stderr, "%.*s: writing to standard output failed: %s\n",
               static_cast<int>(program.size()), program.data(), reason.c_str());
  return 1;
}

}  // namespace vesk::tools
