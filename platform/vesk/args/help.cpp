#include <vesk/args/help.hpp>

#include <algorithm>
#include <vector>

#include <vesk/args/detail/paint.hpp>
#include <vesk/args/display.hpp>
#include <vesk/args/view.hpp>
#include <vesk/text/shown.hpp>

namespace vesk::args::inline VESK_ABI {

namespace {

constexpr std::size_t kMinTextWidth = 30;  // below this, descriptions go on their own lines
constexpr std::size_t kNextLineIndent = 10;

bool is_continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Columns a UTF-8 text takes, counting each code point as one.
std::size_t columns(std::string_view s) {
  return static_cast<std::size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return !is_continuation(c); }));
}

// Appends `text` word-wrapped to `width` columns; continuation lines start with `indent`
// blanks. The first line continues whatever the output holds already. One pass: each word's
// end and width are found together.
void append_wrapped(std::string& out, std::string_view text, std::size_t indent,
                    std::size_t width) {
  std::size_t used = 0;
  bool first_word = true;
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p != end) {
    if (*p == ' ') {
      ++p;
      continue;
    }
    const char* const start = p;
    std::size_t len = 0;
    for (; p != end && *p != ' '; ++p) len += is_continuation(*p) ? 0 : 1;
    if (!first_word && used + 1 + len > width) {
      out += '\n';
      out.append(indent, ' ');
      used = 0;
    } else if (!first_word) {
      out += ' ';
      ++used;
    }
    out.append(start, static_cast<std::size_t>(p - start));
    used += len;
    first_word = false;
  }
}

// One line of a section: what is typed (possibly styled) and its visible width, then the text.
struct Row {
  std::string spec;
  std::size_t spec_width = 0;
  std::string text;
};

// Builds a styled spec while counting its visible columns.
class Spec {
 public:
  explicit Spec(const Style& style) : style_(style) {}
  Spec& add(std::string_view text, detail::Paint how) {
    detail::paint(text_, text, how, style_);
    width_ += columns(text);
    return *this;
  }
  Row row(std::string text) { return {std::move(text_), width_, std::move(text)}; }

 private:
  const Style& style_;
  std::string text_;
  std::size_t width_ = 0;
};

void append_section(std::string& out, std::string_view title, const std::vector<Row>& rows,
                    const Style& style) {
  if (rows.empty()) return;
  const std::size_t width = style.width;
  std::size_t spec_width = 0;
  for (const Row& r : rows) spec_width = std::max(spec_width, r.spec_width);
  const std::size_t text_col = 2 + spec_width + 2;
  const bool next_line = width < text_col + kMinTextWidth;
  out += '\n';
  detail::paint(out, std::string(title) + ":", detail::Paint::heading, style);
  out += '\n';
  for (const Row& r : rows) {
    out += "  ";
    out += r.spec;
    if (!r.text.empty()) {
      if (next_line) {
        out += '\n';
        out.append(kNextLineIndent, ' ');
        append_wrapped(out, r.text, kNextLineIndent,
                       width > kNextLineIndent + 1 ? width - kNextLineIndent : 1);
      } else {
        out.append(text_col - 2 - r.spec_width, ' ');
        append_wrapped(out, r.text, text_col, width - text_col);
      }
    }
    out += '\n';
  }
}

std::string describe(const Arg& arg) {
  std::string text(arg.help());
  if (!arg.env().empty()) {
    if (!text.empty()) text += ' ';
    text += "[env: ";
    text += arg.env();
    text += "=]";
  }
  if (arg.has_default() && !arg.is_flag()) {
    if (!text.empty()) text += ' ';
    text += "[default: ";
    text += arg.default_value();
    text += ']';
  }
  return text;
}

}  // namespace

std::string render_usage(const Command& command, std::string_view path, const Style& style) {
  using detail::Paint;
  std::string out;
  detail::paint(out, "Usage:", Paint::heading, style);
  out += ' ';
  // The program's name comes from argv[0], which is anyone's to choose.
  detail::paint(out, text::shown_bare(path), Paint::literal, style);
  for (const UsageItem& item : usage(command).items) {
    out += ' ';
    detail::paint(out, item.text(), Paint::placeholder, style);
  }
  return out;
}

std::string render_help(const Command& command, std::string_view path, const Style& style) {
  using detail::Paint;
  std::string out;
  // A rough upper bound of a help page, so the text is not copied as it grows.
  out.reserve(512 + 160 * (command.args().size() + command.subcommands().size()));
  const std::string_view about = full_about(command);
  if (!about.empty()) {
    append_wrapped(out, about, 0, style.width);
    out += "\n\n";
  }
  out += render_usage(command, path, style);
  out += '\n';

  std::vector<Row> commands;
  for (const Command& sub : shown_subcommands(command))
    commands.push_back(Spec(style).add(sub.name(), Paint::literal).row(std::string(sub.about())));
  append_section(out, "Commands", commands, style);

  // Options line up after the short names: a long-only one is indented as if it had one.
  const auto option_row = [&style](const Arg& a) {
    const Spelling spelled = spelling(a);
    Spec spec(style);
    spec.add(spelled.short_name, Paint::literal);
    if (!spelled.long_name.empty()) {
      spec.add(spelled.short_name.empty() ? "    " : ", ", Paint::plain);
      spec.add(spelled.long_name, Paint::literal);
    }
    if (!spelled.placeholder.empty()) {
      spec.add(" ", Paint::plain);
      spec.add(spelled.placeholder, Paint::placeholder);
    }
    return spec.row(describe(a));
  };
  std::vector<Row> positionals;
  std::vector<Row> options;
  for (const Arg& a : arguments(command)) {
    if (a.is_positional())
      positionals.push_back(Spec(style).add(display(a), Paint::placeholder).row(describe(a)));
    else
      options.push_back(option_row(a));
  }
  append_section(out, "Arguments", positionals, style);
  append_section(out, "Options", options, style);
  return out;
}

}  // namespace vesk::args::inline VESK_ABI
