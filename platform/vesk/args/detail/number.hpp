#pragma once
// Unsigned decimal numbers as arguments spell them.

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace vesk::args::detail {

/// Reads an unsigned decimal number: digits only, no sign, no blanks, at most `max`.
constexpr std::optional<std::uint64_t> read_unsigned(
    std::string_view text, std::uint64_t max = std::numeric_limits<std::uint64_t>::max()) noexcept {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (max - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace vesk::args::detail
