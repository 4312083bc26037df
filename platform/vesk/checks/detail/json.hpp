#pragma once
// The few JSON pieces the machine-readable reports need (and the YAML strings TAP carries, which
// are escaped alike); no JSON library in the platform.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <vesk/abi.hpp>
#include <vesk/text/utf8.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

/// The two dialects of a double-quoted string the reports write: JSON's, and the YAML that TAP
/// carries, whose reader (TAP::Parser's) knows `\xXX` but no `\u`, `\b` or `\f`.
enum class Quoting : std::uint8_t { json, yaml };

/// Appends `bytes` in double quotes: `"` and `\` escaped, line feed, carriage return and tab as
/// `\n`, `\r`, `\t`, other control characters as `\u00XX` (JSON, which has `\b` and `\f` too)
/// or `\xXX` (YAML). Bytes that are not UTF-8 become U+FFFD, so that the text stays valid
/// whatever a check printed.
template <Quoting Q>
void append_quoted(std::string& out, std::string_view bytes) {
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
        if constexpr (Q == Quoting::json) {
          out += "\\b";
          break;
        }
        [[fallthrough]];
      case '\f':
        if constexpr (Q == Quoting::json) {
          out += "\\f";
          break;
        }
        [[fallthrough]];
      default:
        if (u < 0x20 || u == 0x7f) {
          out += Q == Quoting::json ? "\\u00" : "\\x";
          out += kHex[u >> 4];
          out += kHex[u & 0xf];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

/// Appends `bytes` as a JSON string literal.
inline void append_json_string(std::string& out, std::string_view bytes) {
  append_quoted<Quoting::json>(out, bytes);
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
