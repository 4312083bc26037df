// libFuzzer target for vesk-probe's line handler: the input is what the tool reads on standard
// input, cut into lines as the tool cuts them. For every line:
//   - the answer is exactly one line of valid UTF-8: one JSON object and a line feed;
//   - it is {"ok":true,"record":<text or null>} or {"ok":false,"kind":..,"message":..} with a
//     known kind and a message, never an internal error;
//   - it agrees with reading the line as a whole JSON document: a line that is an array of at
//     least one string, and only strings, gets the parse's own answer for that vector; any
//     other line gets `bad_input`.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include <vesk/args/error.hpp>
#include <vesk/cli/cli.hpp>
#include <vesk/cli/render.hpp>
#include <vesk/text/utf8.hpp>
#include "fuzz_support.hpp"
#include "probe_line.hpp"

namespace {

using json = nlohmann::json;
using vesk::fuzz::require;

const std::set<std::string, std::less<>>& known_kinds() {
  static const std::set<std::string, std::less<>> kinds = [] {
    std::set<std::string, std::less<>> out = {"bad_input"};
    for (unsigned k = 0;; ++k) {
      const std::string_view name = vesk::args::to_string(static_cast<vesk::args::ErrorKind>(k));
      if (name == "unknown") break;
      out.emplace(name);
    }
    return out;
  }();
  return kinds;
}

/// The argument vector a JSON document holds, if it is an array of at least one string and
/// of nothing else.
bool as_vector(const json& document, std::vector<std::string>& words) {
  if (!document.is_array() || document.empty()) return false;
  words.clear();
  for (const json& element : document) {
    if (!element.is_string()) return false;
    words.push_back(element.get<std::string>());
  }
  return true;
}

/// The answer the parse itself gives for `words`.
json expected_answer(const std::vector<std::string>& words) {
  const std::vector<std::string_view> views(words.begin(), words.end());
  const auto cli = vesk::cli::Cli::parse_args(views);
  if (!cli)
    return {{"ok", false},
            {"kind", vesk::args::to_string(cli.error().kind())},
            {"message", cli.error().message()}};
  return {{"ok", true},
          {"record", cli->command ? json(vesk::cli::render(*cli->command)) : json(nullptr)}};
}

void check_line(vesk::probe::LineHandler& handler, std::string_view line) {
  std::string answer;
  handler.answer(line, answer);
  require(!answer.empty() && answer.find('\n') == answer.size() - 1,
          "each line gets one answer line", answer);
  require(vesk::text::is_valid_utf8(answer), "an answer is valid UTF-8", answer);
  const json got = json::parse(answer, nullptr, /*allow_exceptions=*/false);
  require(got.is_object() && got.contains("ok") && got["ok"].is_boolean(),
          "an answer is a JSON object with \"ok\"", answer);
  if (got["ok"].get<bool>()) {
    require(got.size() == 2 && got.contains("record") &&
                (got["record"].is_string() || got["record"].is_null()),
            "an accepted vector's answer carries its record", answer);
  } else {
    require(got.size() == 3 && got.contains("kind") && got["kind"].is_string() &&
                got.contains("message") && got["message"].is_string(),
            "a refusal carries a kind and a message", answer);
    require(known_kinds().contains(got["kind"].get<std::string>()), "a refusal's kind is known",
            answer);
    require(!got["message"].get<std::string>().empty(), "a refusal's message is not empty", answer);
  }

  // The tool drops a carriage return before the line feed.
  if (line.ends_with('\r')) line.remove_suffix(1);
  // nlohmann stops reading at a raw NUL, so the handler refuses those lines on its own.
  if (line.find('\0') != std::string_view::npos) {
    require(got.value("kind", "") == "bad_input", "a line with a raw NUL is bad input", answer);
    return;
  }
  std::vector<std::string> words;
  if (as_vector(json::parse(line, nullptr, /*allow_exceptions=*/false), words)) {
    require(got == expected_answer(words), "a vector gets the parse's own answer",
            answer + expected_answer(words).dump());
  } else {
    require(got.value("kind", "") == "bad_input", "a line that is no vector is bad input", answer);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  static vesk::probe::LineHandler handler;
  // As std::getline cuts: at each line feed, and a last line only if it has characters.
  for (const std::string_view line : vesk::fuzz::split(input, '\n')) check_line(handler, line);
  return 0;
}
