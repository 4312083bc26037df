#pragma once
// Durations as arguments spell them: whole numbers each followed by a unit, largest unit first
// (`30s`, `250ms`, `1h30m`), read exactly into a `std::chrono::duration`.

#include <cstdint>
#include <limits>
#include <numeric>
#include <optional>
#include <ratio>
#include <string_view>

#include <vesk/abi.hpp>
#include <vesk/args/detail/number.hpp>

namespace vesk::args::inline VESK_ABI::detail {

struct TimeUnit {
  std::string_view suffix;
  std::uint64_t nanoseconds;
};

/// The units, largest first.
inline constexpr TimeUnit kTimeUnits[] = {
    {"d", 86'400'000'000'000},
    {"h", 3'600'000'000'000},
    {"m", 60'000'000'000},
    {"s", 1'000'000'000},
    {"ms", 1'000'000},
    {"us", 1'000},
    {"ns", 1},
};

/// Nanoseconds in one tick of `Period`, when that is a whole number of them; else 0.
template <class Period>
inline constexpr std::uint64_t tick_nanoseconds =
    std::ratio_divide<Period, std::nano>::den == 1
        ? static_cast<std::uint64_t>(std::ratio_divide<Period, std::nano>::num)
        : 0;

/// Reads a duration as a count of ticks of `tick` nanoseconds, at most `max`: one or more
/// whole numbers, each with a unit of `kTimeUnits`, the units strictly decreasing. Empty when
/// the text is no such duration, is no whole number of ticks, or exceeds `max`.
constexpr std::optional<std::uint64_t> read_duration(std::string_view text, std::uint64_t tick,
                                                     std::uint64_t max) noexcept {
  if (text.empty()) return std::nullopt;
  std::uint64_t total = 0;
  std::size_t next_unit = 0;  // units before this one were used, or are smaller than one used
  while (!text.empty()) {
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    std::size_t letters = digits;
    while (letters < text.size() && text[letters] >= 'a' && text[letters] <= 'z') ++letters;
    const std::optional<std::uint64_t> number = read_unsigned(text.substr(0, digits));
    const std::string_view suffix = text.substr(digits, letters - digits);
    if (!number) return std::nullopt;
    std::size_t u = next_unit;
    while (u < std::size(kTimeUnits) && kTimeUnits[u].suffix != suffix) ++u;
    if (u == std::size(kTimeUnits)) return std::nullopt;
    next_unit = u + 1;
    // number × unit / tick, exactly: the unit and the tick are reduced by their common part.
    const std::uint64_t common = std::gcd(kTimeUnits[u].nanoseconds, tick);
    const std::uint64_t per = kTimeUnits[u].nanoseconds / common;
    const std::uint64_t ticks_per = tick / common;
    if (*number % ticks_per != 0) return std::nullopt;
    const std::uint64_t whole = *number / ticks_per;
    if (whole != 0 && per > max / whole) return std::nullopt;
    if (whole * per > max - total) return std::nullopt;
    total += whole * per;
    text.remove_prefix(letters);
  }
  return total;
}

}  // namespace vesk::args::inline VESK_ABI::detail
