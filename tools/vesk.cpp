// `vesk` as a dry run: parses its command line with the real grammar and prints the record
// it would act on, one line, instead of acting. Help and version go to standard output with
// status 0; refusals to standard error with status 2. On a terminal, help and errors are laid
// out to its width and styled.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "args/terminal.hpp"
#include "cli/cli.hpp"
#include "cli/render.hpp"

namespace {

// Writes all of `text` to `stream` and flushes it; false, with errno set, when that fails.
bool put(std::FILE* stream, std::string_view text) {
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  return std::fflush(stream) == 0 && written;
}

// A failed write to standard output (a full disk, a reader gone) is reported, never silent.
int write_failed() {
  const std::string reason = std::strerror(errno != 0 ? errno : EIO);
  std::fprintf(stderr, "vesk: writing to standard output failed: %s\n", reason.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // A closed pipe is a write error to report, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string_view> args(argv, argv + argc);
  const auto cli = vesk::cli::Cli::parse_args(args);
  if (!cli) {
    const auto& error = cli.error();
    std::FILE* stream = error.is_informational() ? stdout : stderr;
    const std::string message = error.message(vesk::args::terminal_style(fileno(stream)));
    if (!put(stream, message) && stream == stdout) return write_failed();
    return error.exit_code();
  }
  // A parse always yields a command; "no command" would only show a broken grammar.
  const std::string line = (cli->command ? vesk::cli::render(*cli->command) : "no command") + "\n";
  return put(stdout, line) ? 0 : write_failed();
}
