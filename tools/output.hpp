#pragma once
// How the tools write what they print: whole, flushed, and a failure never silent.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include <vesk/args/error.hpp>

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
/// gone) for the reason `error` (an errno value; errno's own by default), and gives the exit
/// status for it.
inline int write_failed(std::string_view program, int error = errno) {
  const std::string reason = std::strerror(error != 0 ? error : EIO);
  std::fprintf(stderr, "%.*s: writing to standard output failed: %s\n",
               static_cast<int>(program.size()), program.data(), reason.c_str());
  return 1;
}

/// Shows a parse error where it belongs, laid out by the terminal policy, and gives the exit
/// status it means; help or a version that cannot be written is a write failure.
inline int show(const args::Error& error, std::string_view program) {
  const std::error_code failed = error.print();
  if (failed && error.is_informational()) return write_failed(program, failed.value());
  return error.exit_code();
}

}  // namespace vesk::tools
