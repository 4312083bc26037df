// `vesk-probe`: asks the grammar many questions in one process. Each input line is a JSON
// array of strings (an argument vector, element 0 the program name); each output line is the
// answer as one JSON object, in input order, exactly one per input line.

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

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

// Answers are flushed once this much is pending, or sooner when no more input is waiting.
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
  std::ios::sync_with_stdio(false);

  vesk::probe::LineHandler handler;
  std::string line;
  std::string out;
  out.reserve(flush_threshold + 4096);

  while (std::getline(std::cin, line)) {
    handler.answer(line, out);
    // Flush before reading would block, so an interactive caller gets each answer at once;
    // a batch caller still gets large writes.
    if (out.size() >= flush_threshold || std::cin.rdbuf()->in_avail() <= 0) {
      if (!write_out(out)) return fail_write();
    }
  }
  if (!write_out(out)) return fail_write();
  if (std::cin.bad()) {
    std::fputs("vesk-probe: reading standard input failed\n", stderr);
    return 1;
  }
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
    std::fprintf(stderr, "vesk-probe: unexpected argument '%s'\n\n", unexpected);
    std::fwrite(usage.data(), 1, usage.size(), stderr);
    return 2;
  }
  return run();
}
