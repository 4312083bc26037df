#pragma once
// Whole decimal numbers as arguments spell them: digits only, a leading `-` for the signed
// types, no blanks, no `+`, no other base.

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include <vesk/abi.hpp>

namespace vesk::args::inline VESK_ABI::detail {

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

/// Reads a signed decimal number: an optional `-`, then digits; from `min` to `max`.
constexpr std::optional<std::int64_t> read_signed(std::string_view text, std::int64_t min,
                                                  std::int64_t max) noexcept {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  // The magnitude allowed on this side of zero, which for the minimum exceeds the maximum.
  const std::uint64_t limit = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(min)
                                       : static_cast<std::uint64_t>(max);
  if (negative && min >= 0) return std::nullopt;
  const std::optional<std::uint64_t> magnitude = read_unsigned(text, limit);
  if (!magnitude) return std::nullopt;
  return negative ? static_cast<std::int64_t>(std::uint64_t{0} - *magnitude)
                  : static_cast<std::int64_t>(*magnitude);
}

}  // namespace vesk::args::inline VESK_ABI::detail
