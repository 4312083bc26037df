/*
 * Builds the prose that describes commands and arguments from their declarations. summary cuts a
 * text down to its first sentence, while explain keeps the whole help and appends the sentences
 * from notes. The order of the tests in notes is the order in which a reader meets those
 * sentences.
 */
#include <vesk/gen/detail/text.hpp>

#include <vesk/args/display.hpp>
#include <vesk/args/view.hpp>

namespace vesk::gen::inline VESK_ABI::detail {

// Only a full stop followed by a space ends a sentence, so "Reads v1.2 files. Slow." gives "Reads
// v1.2 files". A bracket that is never closed keeps the rest of the text, less a final full stop.
std::string summary(std::string_view text) {
  // A full stop inside brackets ends no sentence of the text itself.
  int depth = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')' && depth > 0) --depth;
    if (depth == 0 && text[i] == '.' && text[i + 1] == ' ') return std::string(text.substr(0, i));
  }
  if (text.ends_with('.')) text.remove_suffix(1);
  return std::string(text);
}

std::vector<std::string> notes(const args::Command& command, const args::Arg& arg) {
  std::vector<std::string> out;
  if (arg.is_positional()) {
    out.emplace_back(arg.is_required() ? "Required." : "Optional.");
  } else if (arg.is_required()) {
    out.emplace_back("Required.");
  }
  if (!arg.choices().empty() || arg.is_number()) {
    std::string expected = args::expected(arg);
    if (!arg.choices().empty()) expected = "one of " + expected;
    // The arithmetic capitalises nothing but an ASCII lower-case letter, so the phrase must begin
    // with one; "one of " ensures that for choices.
    expected[0] = static_cast<char>(expected[0] - 'a' + 'A');
    out.push_back(expected + ".");
  } else if (arg.kind() == args::ValueKind::path) {
    out.emplace_back("A path.");
  }
  if (arg.has_default() && !arg.is_flag())
    out.push_back("Default: " + std::string(arg.default_value()) + ".");
  if (arg.is_trailing())
    out.emplace_back("Once it has begun, takes every remaining word, options included.");
  else if (arg.is_multiple())
    out.emplace_back(arg.is_positional() ? "Takes any number of words." : "May be repeated.");
  for (const args::Arg* other : args::conflicts(command, arg))
    out.push_back("Not together with " + args::display(*other) + ".");
  return out;
}

std::string explain(const args::Command& command, const args::Arg& arg) {
  std::string out(arg.help());
  // Closes the help so that the notes read as separate sentences; an empty help gets no stray
  // stop.
  if (!out.empty() && out.back() != '.' && out.back() != '!' && out.back() != '?') out += '.';
  for (const std::string& note : notes(command, arg)) {
    if (!out.empty()) out += ' ';
    out += note;
  }
  return out;
}

}  // namespace vesk::gen::inline VESK_ABI::detail
