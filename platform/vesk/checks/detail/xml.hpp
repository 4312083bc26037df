#pragma once
// The few XML pieces the JUnit report needs: text that any check may have printed, made safe
// for XML 1.0 whatever bytes it holds.

#include <cstddef>
#include <string>
#include <string_view>

#include <vesk/abi.hpp>
#include <vesk/text/utf8.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

/// Appends `bytes` as XML 1.0 character data, or as the value of a double-quoted attribute
/// with `attribute`. Markup characters become entities (so `]]>` cannot end anything); bytes
/// that are not UTF-8, and U+FFFE and U+FFFF, become U+FFFD; control characters, which XML 1.0
/// cannot carry at all, become their Control Pictures (U+2400 + code, U+2421 for DEL). Tab and
/// line feed stay as they are in text and become references in attributes, where a parser
/// would turn them into blanks; a carriage return is always a reference, which parsers keep.
inline void append_xml_text(std::string& out, std::string_view bytes, bool attribute) {
  constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::size_t i = 0;
  while (i < bytes.size()) {
    const text::Decoded d = text::decode_one(bytes.substr(i));
    if (!d.valid || d.code_point == 0xFFFE || d.code_point == 0xFFFF) {
      out += kReplacement;
      i += d.length;
      continue;
    }
    const char32_t c = d.code_point;
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += attribute ? "&quot;" : "\"";
        break;
      case '\t':
        out += attribute ? "&#9;" : "\t";
        break;
      case '\n':
        out += attribute ? "&#10;" : "\n";
        break;
      case '\r':
        out += "&#13;";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          // U+2400 + c (U+2421 for DEL) in UTF-8: E2 90 80+c.
          out += "\xE2\x90";
          out += static_cast<char>(0x80 + (c == 0x7F ? 0x21 : c));
        } else {
          out.append(bytes.substr(i, d.length));
        }
    }
    i += d.length;
  }
}

}  // namespace vesk::checks::inline VESK_ABI::detail
