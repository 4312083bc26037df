#pragma once
// The few JSON pieces the machine-readable report needs; no JSON library in the platform.

#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

#include <vesk/abi.hpp>
#include <vesk/text/utf8.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

/// Appends `bytes` as a JSON string literal. Bytes that are not UTF-8 become U+FFFD so the
/// line stays valid JSON whatever a check printed.
inline void append_json_string(std::string& out, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (char c : text::lossy(bytes)) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        if (u < 0x20 || u == 0x7f) {
          out += "\\u00";
          out += kHex[u >> 4];
          out += kHex[u & 0xf];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

/// Seconds as the shortest decimal that reads back the same, without an exponent.
inline void append_json_seconds(std::string& out, double seconds) {
  char buffer[64];
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed);
  if (ec == std::errc{}) {
    out.append(buffer, end);
  } else {
    out += '0';
  }
}

}  // namespace vesk::checks::inline VESK_ABI::detail
