/*
 * Renders arbitrary bytes, well-formed UTF-8 or not, as one double-quoted text. append_quoted
 * makes a single pass from left to right: it copies runs of plain ASCII whole, then handles one
 * byte or one decoded sequence before it looks for the next run. Code points past ASCII are looked
 * up by is_printable in a table of ranges whose order is checked at compile time.
 */
#include <vesk/text/escape.hpp>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include <vesk/text/detail/printable_table.inc>
#include <vesk/text/utf8.hpp>

namespace vesk::text::inline VESK_ABI {

namespace {

using detail::CodeRange;
using detail::kNonPrintable;

constexpr char32_t kMaxCodePoint = 0x10FFFF;

// The binary search in is_printable relies on this; a hand-edited table would break it quietly.
constexpr bool table_is_ordered() {
  char32_t next_free = 0;
  bool first = true;
  for (const CodeRange& range : kNonPrintable) {
    // Capping last at the maximum also keeps `range.last + 1` below from wrapping to 0. Ranges
    // that touch are accepted, ranges that overlap are not.
    if (range.first > range.last || range.last > kMaxCodePoint) return false;
    if (!first && range.first < next_free) return false;
    next_free = range.last + 1;
    first = false;
  }
  return true;
}
static_assert(table_is_ordered(), "kNonPrintable must be sorted and disjoint");

// Bytes that stand for themselves in the quoted form.
constexpr bool is_plain_ascii(unsigned char byte) noexcept {
  return byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\';
}

// The escapes that have a form of their own; empty for every other byte.
constexpr std::string_view short_escape(unsigned char byte) noexcept {
  switch (byte) {
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    case '\0':
      // Two characters, a backslash and the digit zero, so the view is not empty and NUL counts as
      // having a short form.
      return "\\0";
    default:
      return {};
  }
}

void append_code_point_escape(std::string& out, char32_t code_point) {
  char digits[8];
  const auto result = std::to_chars(std::begin(digits), std::end(digits),
                                    static_cast<std::uint32_t>(code_point), 16);
  out += "\\u{";
  out.append(digits, result.ptr);
  out += '}';
}

void append_byte_escape(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789abcdef";
  const char escaped[] = {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
  // The array has no terminating NUL, so its size is exactly the four characters to append.
  out.append(escaped, sizeof escaped);
}

}  // namespace

bool is_printable(char32_t code_point) noexcept {
  if (code_point < 0x80) return code_point >= 0x20 && code_point < 0x7F;
  if (code_point > kMaxCodePoint) return false;
  // The last range starting at or before the code point is the only one that can hold it.
  const auto* after =
      std::upper_bound(std::begin(kNonPrintable), std::end(kNonPrintable), code_point,
                       [](char32_t value, const CodeRange& range) { return value < range.first; });
  if (after == std::begin(kNonPrintable)) return true;
  // With ranges 10-1F and 30-3F, say, 0x25 finds 30-3F as the first to start after it, steps back
  // to 10-1F, and is printable because it lies past 1F.
  return code_point > std::prev(after)->last;
}

void append_quoted(std::string& out, std::string_view bytes) {
  out.reserve(out.size() + bytes.size() + 2);
  out += '"';
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t plain_end = i;
    while (plain_end < bytes.size() && is_plain_ascii(static_cast<unsigned char>(bytes[plain_end])))
      ++plain_end;
    out.append(bytes.substr(i, plain_end - i));
    i = plain_end;
    if (i == bytes.size()) break;

    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (const std::string_view escape = short_escape(byte); !escape.empty()) {
      out.append(escape);
      ++i;
      continue;
    }
    if (byte < 0x80) {  // the remaining controls and DEL
      append_code_point_escape(out, byte);
      ++i;
      continue;
    }
    const Decoded step = decode_one(bytes.substr(i));
    if (!step.valid) {
      append_byte_escape(out, byte);
    } else if (is_printable(step.code_point)) {
      out.append(bytes.substr(i, step.length));
    } else {
      append_code_point_escape(out, step.code_point);
    }
    // An invalid step has to count as one byte, matching the single byte just escaped; a length of
    // zero would never end the loop. The bytes E2 28 thus give `\xe2` and then a plain `(`.
    i += step.length;
  }
  out += '"';
}

std::string quoted(std::string_view bytes) {
  std::string out;
  append_quoted(out, bytes);
  return out;
}

}  // namespace vesk::text::inline VESK_ABI
