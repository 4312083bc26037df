#pragma once
// The styles of help and error texts on a terminal, as ANSI escapes.

#include <string>
#include <string_view>

#include <vesk/abi.hpp>
#include <vesk/args/style.hpp>

namespace vesk::args::inline VESK_ABI::detail {

/// What a piece of text is, which decides how it looks.
enum class Paint : unsigned char {
  plain,
  heading,      ///< `Usage:`, `Options:`: bold, underlined
  literal,      ///< what is typed as shown: command and option names, bold
  placeholder,  ///< what stands for a value: `<ID>`, underlined
  error,        ///< `error:`, bold red
  tip,          ///< `tip:`, bold yellow
};

/// Appends `text` to `out`, styled as `paint` says when `style` asks for colour.
inline void paint(std::string& out, std::string_view text, Paint paint, const Style& style) {
  if (!style.color || paint == Paint::plain || text.empty()) {
    out += text;
    return;
  }
  switch (paint) {
    case Paint::heading:
      out += "\x1b[1m\x1b[4m";
      break;
    case Paint::literal:
      out += "\x1b[1m";
      break;
    case Paint::placeholder:
      out += "\x1b[4m";
      break;
    case Paint::error:
      out += "\x1b[1m\x1b[31m";
      break;
    case Paint::tip:
      out += "\x1b[1m\x1b[33m";
      break;
    case Paint::plain:
      break;
  }
  out += text;
  out += "\x1b[0m";
}

}  // namespace vesk::args::inline VESK_ABI::detail
