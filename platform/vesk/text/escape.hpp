#pragma once
// The quoted, escaped form of a text: every character that could hide or rearrange what a
// reader sees is spelled out, so a rendering never hides a character.

#include <string>
#include <string_view>

#include <vesk/abi.hpp>

namespace vesk::text::inline VESK_ABI {

/// False for code points of the general categories Cc, Cf, Co, Cn, Cs, Zl, Zp, Mn, Me and Zs
/// (but for U+0020): they render as `\u{..}`. True for every other code point.
bool is_printable(char32_t code_point) noexcept;

/// Appends `bytes` in double quotes: `"` and `\` get a backslash; line feed, carriage return,
/// tab and NUL render as `\n`, `\r`, `\t`, `\0`; other non-printable code points as `\u{hex}`
/// (lower case); each byte that begins no well-formed UTF-8 sequence as `\xhh`.
void append_quoted(std::string& out, std::string_view bytes);

/// The quoted form of `bytes` (see `append_quoted`).
std::string quoted(std::string_view bytes);

}  // namespace vesk::text::inline VESK_ABI
