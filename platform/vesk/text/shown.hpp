#pragma once
// How diagnostics (errors, tips, usage lines) show a user's text: as it is when it is ordinary,
// in its quoted, escaped form when something in it could act on the terminal, rearrange the
// line or hide what it is.

#include <string>
#include <string_view>

#include <vesk/abi.hpp>

namespace vesk::text::inline VESK_ABI {

/// True when `bytes` holds what a diagnostic must never show as it is: a control character
/// (U+0000..U+001F, U+007F, U+0080..U+009F), a bidirectional control (U+061C, U+200E, U+200F,
/// U+202A..U+202E, U+2066..U+2069), a line or paragraph separator (U+2028, U+2029), or a byte
/// that begins no well-formed UTF-8 sequence.
bool needs_escaping(std::string_view bytes) noexcept;

/// A word as messages quote it: `'sënd'` as it is, or its quoted form (`quoted`, as records
/// render text: `"\u{1b}]0;x\u{7}"`, `"\xff"`) when it needs escaping. The double quotes tell
/// an escaped word from one shown as it is.
std::string shown_word(std::string_view bytes);

/// A name set into a text without quotes, such as the program in a usage line: as it is, or
/// its quoted form when it needs escaping or begins with a double quote (which would make it
/// read as an escaped one).
std::string shown_bare(std::string_view bytes);

}  // namespace vesk::text::inline VESK_ABI
