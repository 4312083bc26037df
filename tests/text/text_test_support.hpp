#pragma once
// Helpers shared by the text tests: an independent encoder and a sweep of awkward byte strings.

#include <array>
#include <cstddef>
#include <string>

namespace vesk::text::test_support {

/// `code_point` encoded in exactly `length` bytes by the bare bit layout, with no check: so it
/// also builds overlong forms, surrogates and values above U+10FFFF.
inline std::string encode_as(char32_t code_point, std::size_t length) {
  static constexpr unsigned char kLeadMarks[] = {0x00, 0x00, 0xC0, 0xE0, 0xF0};
  if (length == 1) return std::string(1, static_cast<char>(code_point));
  std::string out(length, '\0');
  for (std::size_t i = length - 1; i > 0; --i) {
    out[i] = static_cast<char>(0x80 | (code_point & 0x3F));
    code_point >>= 6;
  }
  out[0] = static_cast<char>(kLeadMarks[length] | code_point);
  return out;
}

/// The shortest length that can hold `code_point` (surrogates included).
inline std::size_t natural_length(char32_t code_point) {
  return code_point < 0x80 ? 1 : code_point < 0x800 ? 2 : code_point < 0x10000 ? 3 : 4;
}

inline std::string encode(char32_t code_point) {
  return encode_as(code_point, natural_length(code_point));
}

/// Calls `visit` with every string of one or two bytes, and with every lead byte from 0xC0 up
/// followed by three bytes drawn from values at the edges of the continuation range.
template <typename Visit>
void for_each_awkward_string(Visit visit) {
  for (int a = 0; a < 256; ++a) {
    visit(std::string(1, static_cast<char>(a)));
    for (int b = 0; b < 256; ++b) visit(std::string{static_cast<char>(a), static_cast<char>(b)});
  }
  static constexpr std::array<unsigned char, 14> kTails = {
      0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC3, 0xE6, 0xF0, 0xFF};
  for (int lead = 0xC0; lead < 256; ++lead) {
    for (unsigned char b : kTails) {
      for (unsigned char c : kTails) {
        for (unsigned char d : kTails) {
          visit(std::string{static_cast<char>(lead), static_cast<char>(b), static_cast<char>(c),
                            static_cast<char>(d)});
        }
      }
    }
  }
}

}  // namespace vesk::text::test_support
