#pragma once
// Helpers shared by the grammar tests: parsing `vesk ...`, one-line outcomes, and reading
// help texts without depending on where lines wrap.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <vesk/args/error.hpp>
#include <vesk/args/result.hpp>
#include <vesk/cli/cli.hpp>
#include <vesk/cli/render.hpp>

namespace vesk::cli::test_support {

/// Parses `vesk` followed by `words`.
inline args::Result<Cli> parse(const std::vector<std::string_view>& words) {
  std::vector<std::string_view> argv{"vesk"};
  argv.insert(argv.end(), words.begin(), words.end());
  return Cli::parse_args(argv);
}

/// What `outcome` shows for a refusal of this kind.
inline std::string refused(args::ErrorKind kind) {
  return "refused: " + std::string(args::to_string(kind));
}

/// The rendered record, `no command`, or `refused: <kind>`: one string a table row can name.
inline std::string outcome(const args::Result<Cli>& result) {
  if (!result) return refused(result.error().kind());
  return result->command ? render(*result->command) : "no command";
}

/// The message of a parse that must end in an error of `kind`; empty otherwise.
inline std::string message_of(const std::vector<std::string_view>& words, args::ErrorKind kind) {
  const auto result = parse(words);
  if (result || result.error().kind() != kind) return {};
  return result.error().message();
}

/// `text` with each run of blanks and line breaks made one space, so that help texts can be
/// searched whatever the column they wrap at.
inline std::string flatten(std::string_view text) {
  std::string out;
  bool blank = false;
  for (char c : text) {
    if (c == ' ' || c == '\n') {
      blank = true;
      continue;
    }
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

/// The names the `Commands:` section of a help text lists, in order. A name starts a line
/// after two blanks; wrapped descriptions are indented further.
inline std::vector<std::string> listed_commands(std::string_view help) {
  std::vector<std::string> names;
  const std::size_t start = help.find("\nCommands:\n");
  if (start == std::string_view::npos) return names;
  std::string_view rest = help.substr(start + 11);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    if (line.empty()) break;
    if (line.size() > 2 && line.starts_with("  ") && line[2] != ' ')
      names.emplace_back(line.substr(2, line.find(' ', 2) - 2));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return names;
}

}  // namespace vesk::cli::test_support
