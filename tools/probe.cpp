// `vesk-probe`: asks the grammar many questions in one process. Each input line is a JSON
// array of strings (an argument vector, element 0 the program name); each output line is the
// answer as one JSON object, in input order, exactly one per input line.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/cli.hpp"
#include "cli/render.hpp"

namespace {

using json = nlohmann::json;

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

/// Collects the strings of a top-level array without building a document, so that a long or
/// deeply nested line costs no more than its own length. It keeps scanning after the first
/// structural problem: a syntax error anywhere on the line is the better diagnosis.
class ArgvReader {
 public:
  /// Reads `line` into `args`; the reason it is not an argument vector, or empty if it is.
  std::string read(std::string_view line, std::vector<std::string>& args) {
    args_ = &args;
    args.clear();
    depth_ = 0;
    element_ = 0;
    problem_.clear();
    syntax_.clear();
    // nlohmann takes a raw NUL as the end of input and would accept `["vesk"]<NUL>junk`.
    if (const auto nul = line.find('\0'); nul != std::string_view::npos)
      return "not valid JSON at byte " + std::to_string(nul + 1) + ": raw NUL byte";
    json::sax_parse(line, this, json::input_format_t::json, /*strict=*/true,
                    /*ignore_comments=*/false);
    if (!syntax_.empty()) return syntax_;
    if (!problem_.empty()) return problem_;
    // The parser takes an empty vector as a bare `vesk`, but a line without even a program
    // name is more likely a caller's mistake than a question: refuse it.
    if (args.empty()) return "expected at least the program name";
    return {};
  }

  // SAX events (nlohmann's interface).
  bool null() { return other_value(); }
  bool boolean(bool) { return other_value(); }
  bool number_integer(json::number_integer_t) { return other_value(); }
  bool number_unsigned(json::number_unsigned_t) { return other_value(); }
  bool number_float(json::number_float_t, const json::string_t&) { return other_value(); }
  bool binary(json::binary_t&) { return other_value(); }
  bool string(json::string_t& value) {
    if (depth_ != 1) return other_value();
    if (problem_.empty()) args_->push_back(std::move(value));
    ++element_;
    return true;
  }
  bool start_object(std::size_t) { return open(false); }
  bool key(json::string_t&) { return true; }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(true); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& error) {
    syntax_ = "not valid JSON at byte " + std::to_string(position) + ": " + reason_of(error.what());
    return false;
  }

 private:
  // nlohmann's text reads "[json.exception...] ... syntax error while parsing value - invalid
  // literal; last read: '...'": keep the part a caller can act on, without the echoed bytes.
  // Other errors ("number overflow parsing '1e999'") lose only the bracketed tag.
  static std::string reason_of(std::string_view what) {
    if (const auto dash = what.find(" - "); dash != std::string_view::npos) {
      what.remove_prefix(dash + 3);
      return std::string(what.substr(0, what.find("; last read")));
    }
    if (const auto tag = what.find("] "); tag != std::string_view::npos)
      what.remove_prefix(tag + 2);
    return std::string(what);
  }

  bool other_value() {
    if (depth_ == 0)
      note("expected a JSON array of strings");
    else if (depth_ == 1)
      not_a_string();
    return true;
  }

  bool open(bool is_array) {
    if (depth_ == 0 && !is_array)
      note("expected a JSON array of strings");
    else if (depth_ == 1)
      not_a_string();
    ++depth_;
    return true;
  }

  bool close() {
    --depth_;
    return true;
  }

  void not_a_string() {
    note("element " + std::to_string(element_) + " is not a string");
    ++element_;
  }

  void note(std::string why) {
    if (problem_.empty()) problem_ = std::move(why);
  }

  std::vector<std::string>* args_ = nullptr;
  std::size_t depth_ = 0;
  std::size_t element_ = 0;  // index of the next element of the top-level array
  std::string problem_;
  std::string syntax_;
};

/// `text` as a JSON string. Invalid UTF-8 becomes U+FFFD so the line stays valid JSON.
void append_string(std::string& out, std::string_view text) {
  out += json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
}

void append_refusal(std::string& out, std::string_view kind, std::string_view message) {
  out += R"({"ok":false,"kind":)";
  append_string(out, kind);
  out += R"(,"message":)";
  append_string(out, message);
  out += "}\n";
}

/// One answer for one argument vector.
void answer(std::string& out, const std::vector<std::string>& args,
            std::vector<std::string_view>& views) {
  views.assign(args.begin(), args.end());
  const auto cli = vesk::cli::Cli::parse_args(views);
  if (!cli) {
    const auto& error = cli.error();
    append_refusal(out, vesk::args::to_string(error.kind()), error.message());
    return;
  }
  out += R"({"ok":true,"record":)";
  if (cli->command)
    append_string(out, vesk::cli::render(*cli->command));
  else
    out += "null";
  out += "}\n";
}

bool write_out(std::string& out) {
  if (!out.empty() && std::fwrite(out.data(), 1, out.size(), stdout) != out.size()) return false;
  out.clear();
  return std::fflush(stdout) == 0;
}

int fail_write() {
  std::fprintf(stderr, "vesk-probe: writing to standard output failed: %s\n", std::strerror(errno));
  return 1;
}

int run() {
  std::ios::sync_with_stdio(false);
#ifdef SIGPIPE
  // A reader that went away must show up as a write error (exit 1), not kill the process.
  std::signal(SIGPIPE, SIG_IGN);
#endif

  ArgvReader reader;
  std::string line;
  std::string out;
  std::vector<std::string> args;
  std::vector<std::string_view> views;
  out.reserve(flush_threshold + 4096);

  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t answered = out.size();
    try {
      if (line.empty()) {
        append_refusal(out, "bad_input", "empty line");
      } else if (const std::string why = reader.read(line, args); !why.empty()) {
        append_refusal(out, "bad_input", why);
      } else {
        answer(out, args, views);
      }
    } catch (const std::exception& e) {
      // Keeps one whole answer per line even if the grammar itself breaks on this one.
      out.resize(answered);
      append_refusal(out, "internal_error", e.what());
    }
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
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::fwrite(usage.data(), 1, usage.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (argc > 1) {
    const char* unexpected = std::string_view(argv[1]) == "--help" ? argv[2] : argv[1];
    std::fprintf(stderr, "vesk-probe: unexpected argument '%s'\n\n", unexpected);
    std::fwrite(usage.data(), 1, usage.size(), stderr);
    return 2;
  }
  return run();
}
