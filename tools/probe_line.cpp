#include "probe_line.hpp"

#include <exception>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <vesk/cli/cli.hpp>
#include <vesk/cli/render.hpp>

namespace vesk::probe {

namespace {

using json = nlohmann::json;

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

void append_refusal(std::string& out, std::string_view kind, std::string_view message) {
  out += R"({"ok":false,"kind":)";
  append_json_string(out, kind);
  out += R"(,"message":)";
  append_json_string(out, message);
  out += "}\n";
}

/// One answer for one argument vector.
void answer_vector(std::string& out, const std::vector<std::string>& args,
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
    append_json_string(out, vesk::cli::render(*cli->command));
  else
    out += "null";
  out += "}\n";
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  out += json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
}

struct LineHandler::State {
  ArgvReader reader;
  std::vector<std::string> args;
  std::vector<std::string_view> views;
};

LineHandler::LineHandler() : state_(std::make_unique<State>()) {}
LineHandler::~LineHandler() = default;

void LineHandler::answer(std::string_view line, std::string& out) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::size_t answered = out.size();
  try {
    if (line.empty()) {
      append_refusal(out, "bad_input", "empty line");
    } else if (const std::string why = state_->reader.read(line, state_->args); !why.empty()) {
      append_refusal(out, "bad_input", why);
    } else {
      answer_vector(out, state_->args, state_->views);
    }
  } catch (const std::exception& e) {
    // Keeps one whole answer per line even if the grammar itself breaks on this one.
    out.resize(answered);
    append_refusal(out, "internal_error", e.what());
  }
}

}  // namespace vesk::probe
