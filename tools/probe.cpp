// `vesk-probe`: asks the grammar many questions in one process. Each input line is a JSON
// array of strings (an argument vector, element 0 the program name); each output line is the
// answer as one JSON object, in input order, exactly one per input line.

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

#include <unistd.h>

#include <vesk/text/shown.hpp>
#include "output.hpp"
#include "probe_line.hpp"

namespace {

constexpr std::string_view usage =
    "Usage: vesk-probe [--help]\n"
    "\n"
    "Reads argument vectors from standard input, one JSON array of strings per line\n"
    "(element 0 is the program name), and writes one JSON object per line, in order:\n"
    "  {\"ok\":true,\"record\":\"<record>\"}        (\"record\":null when no command)\n"
    "  {\"ok\":false,\"kind\":\"<kind>\",\"message\":\"<message>\"}\n"
    "A line that is not such an array gets kind \"bad_input\".\n";

// Input is read this much at a time; answers are written once this much is pending, and
// always before the next read, which may wait.
constexpr std::size_t flush_threshold = 64 * 1024;

// Writes the pending answers and empties `out`.
bool write_out(std::string& out) {
  const bool written = vesk::tools::put(stdout, out);
  out.clear();
  return written;
}

int fail_write() {
  return vesk::tools::write_failed("vesk-probe");
}

int run() {
  vesk::probe::LineHandler handler;
  std::string input;         // read, from the first line not yet answered on
  std::size_t searched = 0;  // `input` holds no line break before this
  std::string out;
  out.reserve(flush_threshold + 4096);
  std::string chunk(flush_threshold, '\0');

  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      std::fputs("vesk-probe: reading standard input failed\n", stderr);
      return 1;
    }
    if (got == 0) break;
    input.append(chunk.data(), static_cast<std::size_t>(got));
    // Every complete line read is answered and written before the next read, which may wait:
    // a caller that sends one line and waits for its answer gets it, even with part of the
    // next line sent already. A batch caller still gets large writes.
    std::size_t start = 0;
    for (std::size_t end; (end = input.find('\n', searched)) != std::string::npos;
         start = searched = end + 1) {
      handler.answer(std::string_view(input).substr(start, end - start), out);
      if (out.size() >= flush_threshold && !write_out(out)) return fail_write();
    }
    input.erase(0, start);
    searched = input.size();  // a long line is searched once, not again with every read
    if (!out.empty() && !write_out(out)) return fail_write();
  }
  // A last line without its line break is a line all the same.
  if (!input.empty()) handler.answer(input, out);
  if (!write_out(out)) return fail_write();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  vesk::tools::report_closed_pipes();
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    return vesk::tools::put(stdout, usage) ? 0 : fail_write();
  }
  if (argc > 1) {
    const char* unexpected = std::string_view(argv[1]) == "--help" ? argv[2] : argv[1];
    std::fprintf(stderr, "vesk-probe: unexpected argument %s\n\n",
                 vesk::text::shown_word(unexpected).c_str());
    std::fwrite(usage.data(), 1, usage.size(), stderr);
    return 2;
  }
  return run();
}
