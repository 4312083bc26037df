#include <vesk/text/shown.hpp>

#include <vesk/text/escape.hpp>
#include <vesk/text/utf8.hpp>

namespace vesk::text::inline VESK_ABI {

namespace {

// Code points past ASCII that act on a terminal or on the order and lines of the text.
constexpr bool is_disruptive(char32_t c) noexcept {
  return (c >= 0x80 && c <= 0x9F)                      // C1 controls
         || c == 0x061C || c == 0x200E || c == 0x200F  // bidirectional marks
         || (c >= 0x202A && c <= 0x202E)               // embeddings and overrides
         || (c >= 0x2066 && c <= 0x2069)               // isolates
         || c == 0x2028 || c == 0x2029;                // line and paragraph separators
}

}  // namespace

bool needs_escaping(std::string_view bytes) noexcept {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x80) {
      if (byte < 0x20 || byte == 0x7F) return true;
      ++i;
      continue;
    }
    const Decoded step = decode_one(bytes.substr(i));
    if (!step.valid || is_disruptive(step.code_point)) return true;
    i += step.length;
  }
  return false;
}

std::string shown_word(std::string_view bytes) {
  if (needs_escaping(bytes)) return quoted(bytes);
  std::string out;
  out.reserve(bytes.size() + 2);
  out += '\'';
  out += bytes;
  out += '\'';
  return out;
}

std::string shown_bare(std::string_view bytes) {
  if (bytes.starts_with('"') || needs_escaping(bytes)) return quoted(bytes);
  return std::string(bytes);
}

}  // namespace vesk::text::inline VESK_ABI
