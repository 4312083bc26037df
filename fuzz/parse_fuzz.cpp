// libFuzzer target for the grammar: the input is the argument vector after the program name,
// its words separated by NUL bytes (see `split_words`). Every vector must give a record or a
// typed error, never a crash or a hang, and on every input:
//   - the same vector gives the same outcome twice;
//   - a command's alias as the first word (`deliver`, `ask`) gives exactly what its name gives;
//   - an error has a known kind and a message; every message is valid UTF-8 when the words
//     were, and the error's debug form always is; no message holds, but for its line breaks,
//     a control character, a bidirectional control or a byte that is not UTF-8, whatever the
//     words hold;
//   - help lists every visible subcommand of the command it shows and no hidden one, and names
//     commands as declared, never by an alias;
//   - an accepted record renders as valid UTF-8 that survives the probe's JSON round trip, and
//     vesk-probe answers the same vector with the same record or error.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include <vesk/args/builtins.hpp>
#include <vesk/args/error.hpp>
#include <vesk/cli/cli.hpp>
#include <vesk/cli/render.hpp>
#include <vesk/text/shown.hpp>
#include <vesk/text/utf8.hpp>
#include "fuzz_support.hpp"
#include "probe_line.hpp"

namespace {

using json = nlohmann::json;
using vesk::args::Command;
using vesk::fuzz::require;
using vesk::fuzz::violated;

/// What one parse gave, in comparable form.
struct Outcome {
  bool ok = false;
  std::string kind;  // empty on success
  std::string message;
  std::string debug;
  std::optional<std::string> record;  // the rendered command; empty when none was matched

  bool operator==(const Outcome&) const = default;

  std::string describe() const {
    if (ok) return "record " + (record ? *record : std::string("null"));
    return "error " + kind + ": " + message;
  }
};

Outcome run(std::span<const std::string_view> argv) {
  Outcome outcome;
  const auto result = vesk::cli::Cli::parse_args(argv);
  if (result) {
    outcome.ok = true;
    if (result->command) outcome.record = vesk::cli::render(*result->command);
    return outcome;
  }
  const auto& error = result.error();
  outcome.kind = vesk::args::to_string(error.kind());
  outcome.message = error.message();
  outcome.debug = error.debug_string();
  return outcome;
}

/// The command that `path` ("vesk live start") names, found from the root by declared names.
/// The help subcommand, which is not in the tree, may only come last.
const Command* resolve(const Command& root, std::string_view path) {
  const std::vector<std::string_view> words = vesk::fuzz::split(path, ' ');
  if (!words.empty())
    require(words[0] == "vesk", "a usage path starts with the program name", words[0]);
  const Command* command = &root;
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string_view word = words[i];
    const Command* sub = command->find_subcommand(word);
    if (sub == nullptr && word == vesk::args::help_command.name() && i + 1 == words.size())
      return &vesk::args::help_command;
    require(sub != nullptr, "a usage path names declared commands", word);
    require(sub->name() == word, "a usage path names commands by their names, not aliases", word);
    command = sub;
  }
  return command;
}

/// A help text: the command its usage line names lists each visible subcommand in its
/// Commands section, and no hidden one.
void check_help(const Command& root, std::string_view message) {
  const auto lines = vesk::fuzz::split(message, '\n');
  std::string_view path;
  for (std::string_view line : lines)
    if (line.starts_with("Usage: ")) {
      path = line.substr(7);
      break;
    }
  require(!path.empty(), "help has a usage line", message);
  // The path ends where the placeholders begin.
  for (std::size_t at = 0; (at = path.find(' ', at)) != std::string_view::npos; ++at)
    if (at + 1 < path.size() && (path[at + 1] == '[' || path[at + 1] == '<')) {
      path = path.substr(0, at);
      break;
    }
  const Command* command = resolve(root, path);

  const auto listed = [&](std::string_view name) {
    for (std::string_view line : lines)
      if (line.size() >= 2 + name.size() && line.starts_with("  ") &&
          line.substr(2, name.size()) == name &&
          (line.size() == 2 + name.size() || line[2 + name.size()] == ' '))
        return true;
    return false;
  };
  for (const Command& sub : command->subcommands()) {
    if (sub.is_hidden())
      require(!listed(sub.name()), "help never lists a hidden command", message);
    else
      require(listed(sub.name()), "help lists every visible subcommand", message);
  }
}

/// A missing-subcommand error that lists the choices lists no hidden one.
void check_missing_subcommand(const Command& root, std::string_view message) {
  const std::size_t open = message.find("[subcommands: ");
  if (open == std::string_view::npos) return;
  const std::size_t quote = message.find('\'');
  const std::size_t end = message.find('\'', quote + 1);
  require(quote != std::string_view::npos && end != std::string_view::npos,
          "a missing-subcommand error names its command", message);
  const Command* command = resolve(root, message.substr(quote + 1, end - quote - 1));
  std::string_view list = message.substr(open + 14);
  list = list.substr(0, list.find(']'));
  for (const Command& sub : command->subcommands()) {
    if (!sub.is_hidden()) continue;
    std::string_view rest = list;
    while (!rest.empty()) {
      const std::size_t comma = rest.find(", ");
      require(rest.substr(0, comma) != sub.name(), "an error never lists a hidden command",
              message);
      rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 2);
    }
  }
}

/// The name a top-level word selects, and its other spelling: the alias for the name, the
/// name for the alias. Empty when the word names no command with an alias.
std::string_view other_spelling(const Command& root, std::string_view word) {
  const Command* command = root.find_subcommand(word);
  if (command == nullptr || command->alias().empty()) return {};
  return word == command->name() ? command->alias() : command->name();
}

/// vesk-probe answers the vector (as a JSON line) with what the parse gave.
void check_probe(std::span<const std::string_view> argv, const Outcome& outcome) {
  static vesk::probe::LineHandler handler;
  json vector = json::array();
  for (std::string_view word : argv) vector.push_back(std::string(word));
  std::string answer;
  handler.answer(vector.dump(), answer);
  require(answer.ends_with('\n') && answer.find('\n') == answer.size() - 1,
          "the probe answers with one line", answer);
  const json got = json::parse(answer, nullptr, /*allow_exceptions=*/false);
  json expected = {{"ok", outcome.ok}};
  if (outcome.ok) {
    expected["record"] = outcome.record ? json(*outcome.record) : json(nullptr);
  } else {
    expected["kind"] = outcome.kind;
    expected["message"] = outcome.message;
  }
  require(got == expected, "the probe answers as the parse does",
          "probe: " + answer + "parse: " + outcome.describe());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> argv = vesk::fuzz::argument_vector(
      "vesk", std::string_view(reinterpret_cast<const char*>(data), size));
  const bool words_valid = std::ranges::all_of(argv, vesk::text::is_valid_utf8);

  const Outcome outcome = run(argv);
  const Outcome again = run(argv);
  require(outcome == again, "the same vector gives the same outcome twice",
          outcome.describe() + "\nthen: " + again.describe());

  static const Command root = vesk::cli::Cli::build_command();
  if (argv.size() > 1) {
    if (const std::string_view other = other_spelling(root, argv[1]); !other.empty()) {
      std::vector<std::string_view> respelled = argv;
      respelled[1] = other;
      const Outcome aliased = run(respelled);
      require(outcome == aliased, "an alias gives exactly what the command's name gives",
              outcome.describe() + "\nwith " + std::string(other) + ": " + aliased.describe());
    }
  }

  if (outcome.ok) {
    if (outcome.record) {
      require(vesk::text::is_valid_utf8(*outcome.record), "a rendered record is valid UTF-8",
              *outcome.record);
      std::string encoded;
      vesk::probe::append_json_string(encoded, *outcome.record);
      const json decoded = json::parse(encoded, nullptr, /*allow_exceptions=*/false);
      require(decoded.is_string() && decoded.get<std::string>() == *outcome.record,
              "a rendered record survives the JSON round trip", encoded);
    }
  } else {
    require(outcome.kind != "unknown", "an error has a known kind", outcome.debug);
    require(!outcome.message.empty(), "an error has a message", outcome.debug);
    require(vesk::text::is_valid_utf8(outcome.debug), "an error's debug form is valid UTF-8",
            outcome.debug);
    if (words_valid && !vesk::text::is_valid_utf8(outcome.message))
      violated("a message is valid UTF-8 when the words are", outcome.debug);
    for (const std::string_view line : vesk::fuzz::split(outcome.message, '\n'))
      require(!vesk::text::needs_escaping(line), "a message shows no word raw", outcome.debug);
    if (outcome.kind == "help_shown" || outcome.kind == "help_on_missing_arguments")
      check_help(root, outcome.message);
    if (outcome.kind == "missing_subcommand") check_missing_subcommand(root, outcome.message);
  }
  if (words_valid) check_probe(argv, outcome);
  return 0;
}
