/*
 * Builds a command's usage line and help page from its declaration, and the argument names and
 * value descriptions that parse errors quote. render_help gathers rows of a spec and its text, and
 * append_section sets them in two columns, or puts the text on lines of its own when the width is
 * too small. Sections grow one output string, so the wrapping code continues a line its caller has
 * begun. Widths count code points rather than bytes, which keeps columns aligned for accented
 * text.
 */
#include "args/help.hpp"

#include <algorithm>
#include <vector>

#include "args/detail/display.hpp"

namespace vesk::args {

namespace detail {

// Picks the placeholder for a value: the declared value name, else the choices joined as `a|b`,
// else the id with its ASCII letters upper-cased, so `out-dir` reads `OUT-DIR`.
std::string value_name(const Arg& arg) {
  if (!arg.value_name().empty()) return std::string(arg.value_name());
  if (!arg.choices().empty()) {
    std::string joined;
    for (std::string_view choice : arg.choices()) {
      if (!joined.empty()) joined += '|';
      joined += choice;
    }
    return joined;
  }
  std::string name(arg.id());
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return name;
}

// A required list named FILE comes out as `<FILE>...`, an optional single one as `[FILE]`. Options
// go by their long name, falling back to the short one; flags show no value.
std::string display(const Arg& arg) {
  std::string name = value_name(arg);
  if (arg.is_positional()) {
    std::string out = arg.is_required() ? "<" + name + ">" : "[" + name + "]";
    if (arg.is_multiple()) out += "...";
    return out;
  }
  // Braces make a two-character string here; with parentheses the hyphen would be taken as a
  // repeat count.
  std::string out = arg.long_name().empty() ? std::string{'-', arg.short_name()}
                                            : "--" + std::string(arg.long_name());
  if (!arg.is_flag()) out += " <" + name + ">";
  return out;
}

std::string expected(const Arg& arg) {
  const auto choices = arg.choices();
  if (!choices.empty()) {
    std::string out;
    for (std::size_t i = 0; i < choices.size(); ++i) {
      // With choices a, b and c the separator is `, ` before b and ` or ` before c, giving `a, b
      // or c`.
      if (i != 0) out += i + 1 == choices.size() ? " or " : ", ";
      out += choices[i];
    }
    return out;
  }
  return "a whole number from " + std::to_string(arg.min()) + " to " + std::to_string(arg.max());
}

}  // namespace detail

namespace {

constexpr std::size_t kMinTextWidth = 30;  // below this, descriptions go on their own lines
constexpr std::size_t kNextLineIndent = 10;

// Columns a UTF-8 text takes, counting each code point as one.
std::size_t columns(std::string_view s) {
  return static_cast<std::size_t>(std::count_if(
      s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Appends `text` word-wrapped to `width` columns; continuation lines start with `indent`
// blanks. The first line continues whatever the output holds already.
void append_wrapped(std::string& out, std::string_view text, std::size_t indent,
                    std::size_t width) {
  std::size_t used = 0;
  bool first_word = true;
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    text = space == std::string_view::npos ? std::string_view{} : text.substr(space + 1);
    if (word.empty()) continue;
    const std::size_t len = columns(word);
    // `used` excludes the indent, and the 1 is the joining blank: at width 10, `hello world` needs
    // 5 + 1 + 5 = 11 and breaks. A word wider than `width` is never split and overruns its line.
    if (!first_word && used + 1 + len > width) {
      out += '\n';
      out.append(indent, ' ');
      used = 0;
    } else if (!first_word) {
      out += ' ';
      ++used;
    }
    out += word;
    used += len;
    first_word = false;
  }
}

struct Row {
  std::string spec;
  std::string text;
};

void append_section(std::string& out, std::string_view title, const std::vector<Row>& rows,
                    std::size_t width) {
  if (rows.empty()) return;
  std::size_t spec_width = 0;
  for (const Row& r : rows) spec_width = std::max(spec_width, columns(r.spec));
  // Two blanks precede the spec and at least two follow it. If the longest spec is `-h, --help`,
  // 10 columns, text starts after 14 and the two-column layout needs a width of 44 or more.
  const std::size_t text_col = 2 + spec_width + 2;
  const bool next_line = width < text_col + kMinTextWidth;
  out += '\n';
  out += title;
  out += ":\n";
  for (const Row& r : rows) {
    out += "  ";
    out += r.spec;
    if (!r.text.empty()) {
      if (next_line) {
        out += '\n';
        out.append(kNextLineIndent, ' ');
        append_wrapped(out, r.text, kNextLineIndent, width - kNextLineIndent);
      } else {
        out.append(text_col - 2 - columns(r.spec), ' ');
        // The subtraction cannot wrap around: this branch runs only when `width` is at least
        // `text_col + kMinTextWidth`.
        append_wrapped(out, r.text, text_col, width - text_col);
      }
    }
    out += '\n';
  }
}

std::string describe(const Arg& arg) {
  std::string text(arg.help());
  if (arg.has_default() && !arg.is_flag()) {
    if (!text.empty()) text += ' ';
    text += "[default: ";
    text += arg.default_value();
    text += ']';
  }
  return text;
}

// The parser also tries a declared `help` subcommand before the built-in one, so listing both
// would show the name twice.
bool has_own_help_subcommand(const Command& command) {
  return command.find_subcommand("help") != nullptr;
}

}  // namespace

std::string render_usage(const Command& command, std::string_view path, const Style&) {
  std::string out = "Usage: ";
  out += path;
  const auto args = command.args();
  if (std::any_of(args.begin(), args.end(), [](const Arg& a) { return !a.is_positional(); }))
    out += " [OPTIONS]";
  for (const Arg& a : args) {
    if (!a.is_positional()) continue;
    out += ' ';
    out += detail::display(a);
  }
  if (!command.subcommands().empty())
    out += command.is_subcommand_required() ? " <COMMAND>" : " [COMMAND]";
  return out;
}

std::string render_help(const Command& command, std::string_view path, const Style& style) {
  std::string out;
  const std::string_view about =
      command.long_about().empty() ? command.about() : command.long_about();
  if (!about.empty()) {
    append_wrapped(out, about, 0, style.width);
    out += "\n\n";
  }
  out += render_usage(command, path, style);
  out += '\n';

  if (!command.subcommands().empty()) {
    std::vector<Row> rows;
    for (const Command& sub : command.subcommands())
      if (!sub.is_hidden()) rows.push_back({std::string(sub.name()), std::string(sub.about())});
    if (!has_own_help_subcommand(command))
      rows.push_back(
          {std::string(detail::help_command.name()), std::string(detail::help_command.about())});
    append_section(out, "Commands", rows, style.width);
  }

  std::vector<Row> positionals;
  std::vector<Row> options;
  for (const Arg& a : command.args()) {
    if (a.is_positional()) {
      positionals.push_back({detail::display(a), describe(a)});
      continue;
    }
    std::string spec = a.short_name() != '\0' ? std::string{'-', a.short_name()} : std::string{};
    if (!a.long_name().empty()) {
      // Four blanks take the place of `-x, `, so long names line up whether or not there is a
      // short one.
      spec += spec.empty() ? "    --" : ", --";
      spec += a.long_name();
    }
    if (!a.is_flag()) spec += " <" + detail::value_name(a) + ">";
    options.push_back({std::move(spec), describe(a)});
  }
  options.push_back({"-h, --help", "Print help"});
  // Listed under the same condition by which the parser accepts it.
  if (!command.version().empty()) options.push_back({"-V, --version", "Print version"});
  append_section(out, "Arguments", positionals, style.width);
  append_section(out, "Options", options, style.width);
  return out;
}

}  // namespace vesk::args
