#pragma once
// UTF-8 validation and decoding over byte strings that may hold anything.

#include <cstddef>
#include <string>
#include <string_view>

#include <vesk/abi.hpp>

namespace vesk::text::inline VESK_ABI {

/// One step of decoding: a code point and how many bytes it took, or `valid == false` when the
/// byte at the start begins no well-formed sequence (then `length` is 1).
struct Decoded {
  char32_t code_point = 0;
  std::size_t length = 1;
  bool valid = false;
};

/// Decodes the sequence at the start of `bytes` (which must not be empty). Overlong forms,
/// surrogates and values above U+10FFFF are not well-formed.
Decoded decode_one(std::string_view bytes) noexcept;

/// True when `bytes` is well-formed UTF-8 throughout.
bool is_valid_utf8(std::string_view bytes) noexcept;

/// `bytes` with each byte that begins no well-formed sequence replaced by U+FFFD, so that
/// messages quoting user input stay valid UTF-8.
std::string lossy(std::string_view bytes);

}  // namespace vesk::text::inline VESK_ABI
