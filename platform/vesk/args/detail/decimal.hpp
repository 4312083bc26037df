#pragma once
// Decimal numbers read into `float` and `double`, rounded correctly (to nearest, ties to even)
// and usable while compiling, so that a default is read by the same code as a given value.
// Exact arithmetic on wide integers: slow next to a tuned reader, but a command line holds few
// numbers.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>

#include <vesk/abi.hpp>

namespace vesk::args::inline VESK_ABI::detail {

/// An unsigned integer of up to 4096 bits, enough for any decimal number a `double` can tell
/// apart (see `read_real`).
class Wide {
 public:
  static constexpr std::size_t kLimbs = 128;

  constexpr explicit Wide(std::uint32_t value = 0) noexcept { limb_[0] = value; }

  constexpr std::size_t bits() const noexcept {
    for (std::size_t i = kLimbs; i > 0; --i)
      if (limb_[i - 1] != 0)
        return (i - 1) * 32 + static_cast<std::size_t>(std::bit_width(limb_[i - 1]));
    return 0;
  }
  constexpr bool bit(std::size_t i) const noexcept { return (limb_[i / 32] >> (i % 32) & 1U) != 0; }
  constexpr bool is_zero() const noexcept { return bits() == 0; }
  /// Whether any of the bits below `i` is set.
  constexpr bool any_below(std::size_t i) const noexcept {
    for (std::size_t l = 0; l < i / 32; ++l)
      if (limb_[l] != 0) return true;
    return i % 32 != 0 && (limb_[i / 32] & ((1U << (i % 32)) - 1)) != 0;
  }
  /// The 64 bits from bit `i` up.
  constexpr std::uint64_t window(std::size_t i) const noexcept {
    std::uint64_t out = 0;
    for (std::size_t b = 0; b < 64 && i + b < kLimbs * 32; ++b)
      if (bit(i + b)) out |= std::uint64_t{1} << b;
    return out;
  }

  constexpr void multiply_add(std::uint32_t factor, std::uint32_t addend) noexcept {
    std::uint64_t carry = addend;
    for (std::uint32_t& limb : limb_) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
  }
  constexpr void shift_left(std::size_t n) noexcept {
    const std::size_t whole = n / 32;
    const std::size_t part = n % 32;
    for (std::size_t i = kLimbs; i-- > 0;) {
      std::uint32_t value = i >= whole ? limb_[i - whole] << part : 0;
      if (part != 0 && i > whole) value |= limb_[i - whole - 1] >> (32 - part);
      limb_[i] = value;
    }
  }
  constexpr void shift_right_one() noexcept {
    for (std::size_t i = 0; i < kLimbs; ++i)
      limb_[i] = (limb_[i] >> 1) | (i + 1 < kLimbs ? limb_[i + 1] << 31 : 0);
  }
  constexpr bool at_least(const Wide& other) const noexcept {
    for (std::size_t i = kLimbs; i-- > 0;)
      if (limb_[i] != other.limb_[i]) return limb_[i] > other.limb_[i];
    return true;
  }
  constexpr void subtract(const Wide& other) noexcept {
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < kLimbs; ++i) {
      const std::uint64_t taken = std::uint64_t{other.limb_[i]} + borrow;
      borrow = limb_[i] < taken ? 1 : 0;
      limb_[i] = static_cast<std::uint32_t>(std::uint64_t{limb_[i]} + (borrow << 32) - taken);
    }
  }

 private:
  std::uint32_t limb_[kLimbs] = {};
};

/// A decimal number's digits and exponent: `digits` × 10^`exponent`, at most `kMaxDigits`
/// significant digits (a nonzero digit past them is kept as a `1` one place further, which
/// rounds the same way), with a sign.
struct Decimal {
  static constexpr std::size_t kMaxDigits = 800;
  Wide digits;
  std::size_t count = 0;  // significant digits in `digits`
  long exponent = 0;
  bool negative = false;
};

/// Reads `[-]digits[.digits][(e|E)[+|-]digits]`, with at least one digit before or after the
/// point. No `+` in front, no blanks, no `inf` or `nan`, no other base.
constexpr std::optional<Decimal> read_decimal(std::string_view text) noexcept {
  Decimal out;
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') {
    out.negative = true;
    ++i;
  }
  bool any_digit = false;
  bool after_point = false;
  bool dropped_nonzero = false;
  long dropped = 0;       // significant digits left out before the point, less those after it
  std::size_t zeros = 0;  // zeros held back: they count only if a nonzero digit follows
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !after_point) {
      after_point = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    any_digit = true;
    if (after_point) --out.exponent;
    if (c == '0') {
      // Leading zeros count for nothing; trailing ones only set the exponent.
      if (out.count != 0)
        ++zeros;
      else if (!after_point)
        continue;
      continue;
    }
    // Held-back zeros become digits (or, past the limit, dropped places).
    for (; zeros > 0; --zeros) {
      if (out.count < Decimal::kMaxDigits) {
        out.digits.multiply_add(10, 0);
        ++out.count;
      } else {
        ++dropped;
      }
    }
    if (out.count < Decimal::kMaxDigits) {
      out.digits.multiply_add(10, static_cast<std::uint32_t>(c - '0'));
      ++out.count;
    } else {
      dropped_nonzero = true;
      ++dropped;
    }
  }
  if (!any_digit) return std::nullopt;
  // Zeros held back at the end scale the number: each is one place.
  out.exponent += static_cast<long>(zeros) + dropped;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool minus = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) minus = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
      value = std::min(value * 10 + (text[i] - '0'), 1'000'000L);  // far past any range
    out.exponent += minus ? -value : value;
  }
  if (i != text.size()) return std::nullopt;
  if (dropped_nonzero) {
    out.digits.multiply_add(10, 1);
    ++out.count;
    --out.exponent;
  }
  return out;
}

/// The layout of a binary floating-point type: significand bits (the leading one included),
/// and the exponents of its smallest and largest normal numbers.
template <class F>
struct Binary {
  static constexpr int precision = std::numeric_limits<F>::digits;
  static constexpr int min_exponent = std::numeric_limits<F>::min_exponent - 1;
  static constexpr int max_exponent = std::numeric_limits<F>::max_exponent - 1;
  using Bits = std::conditional_t<sizeof(F) == 8, std::uint64_t, std::uint32_t>;
};

/// `value` × 2^`exponent`, rounded to `F`; empty when it is too large for `F` or so small that
/// it rounds to zero. `sticky`: bits below `value` were not zero.
template <class F>
constexpr std::optional<F> round_binary(const Wide& value, long exponent, bool sticky,
                                        bool negative) noexcept {
  using B = Binary<F>;
  const long width = static_cast<long>(value.bits());
  // The place of the last significand bit: the precision below the leading bit, but never
  // below that of the smallest subnormal numbers.
  const long lowest = std::max(width - 1 + exponent - (B::precision - 1),
                               static_cast<long>(B::min_exponent - (B::precision - 1)));
  const long drop = lowest - exponent;
  std::uint64_t significand = 0;
  if (drop <= 0) {
    significand = value.window(0) << -drop;  // exact: the value has fewer bits than room
  } else {
    const auto d = static_cast<std::size_t>(drop);
    significand = value.window(d);
    const bool half = value.bit(d - 1);
    const bool rest = sticky || value.any_below(d - 1);
    if (half && (rest || (significand & 1U) != 0)) ++significand;
  }
  long place = lowest;
  if (significand >> B::precision != 0) {  // rounding carried into a new leading bit
    significand >>= 1;
    ++place;
  }
  if (significand == 0) return std::nullopt;
  const long top = static_cast<long>(std::bit_width(significand)) - 1 + place;
  if (top > B::max_exponent) return std::nullopt;
  using Bits = typename B::Bits;
  const Bits sign = negative ? Bits{1} << (sizeof(Bits) * 8 - 1) : Bits{0};
  const bool normal = significand >> (B::precision - 1) != 0;
  const Bits biased = normal ? static_cast<Bits>(top - B::min_exponent + 1) : Bits{0};
  const Bits fraction =
      static_cast<Bits>(significand & ((std::uint64_t{1} << (B::precision - 1)) - 1));
  return std::bit_cast<F>(static_cast<Bits>(sign | biased << (B::precision - 1) | fraction));
}

/// Reads a decimal number (see `read_decimal`) as the nearest `F`, ties to even. Empty for a
/// text that is no such number and for one outside `F`'s range (so large that it rounds to
/// infinity, or so small, and not zero, that it rounds to zero).
template <class F>
constexpr std::optional<F> read_real(std::string_view text) noexcept {
  const std::optional<Decimal> decimal = read_decimal(text);
  if (!decimal) return std::nullopt;
  const Decimal& d = *decimal;
  if (d.count == 0) return d.negative ? -F{0} : F{0};
  // Far outside every range: decided before any arithmetic, which keeps the numbers small.
  const long leading = static_cast<long>(d.count) + d.exponent;  // 10^(leading-1) <= value
  if (leading > 310) return std::nullopt;
  if (leading < -330) return std::nullopt;
  // Few digits and a small power of ten: both exact in `F`, so one operation rounds correctly.
  constexpr long fast_digits = sizeof(F) == 8 ? 15 : 7;
  constexpr long fast_power = sizeof(F) == 8 ? 22 : 10;
  if (static_cast<long>(d.count) <= fast_digits && d.exponent >= -fast_power &&
      d.exponent <= fast_power) {
    F power = 1;
    for (long e = 0; e < (d.exponent < 0 ? -d.exponent : d.exponent); ++e) power *= 10;
    const auto digits = static_cast<F>(d.digits.window(0));
    const F value = d.exponent < 0 ? digits / power : digits * power;
    return d.negative ? -value : value;
  }
  constexpr int room = Binary<F>::precision + 3;  // the significand, a rounding bit, a spare
  if (d.exponent >= 0) {
    Wide value = d.digits;
    for (long e = 0; e < d.exponent; ++e) value.multiply_add(10, 0);
    return round_binary<F>(value, 0, false, d.negative);
  }
  // digits / 10^-exponent: scaled up by a power of two until the quotient has `room` bits.
  Wide divisor(1);
  for (long e = 0; e < -d.exponent; ++e) divisor.multiply_add(10, 0);
  const long shift =
      std::max(0L, static_cast<long>(divisor.bits()) - static_cast<long>(d.digits.bits()) + room);
  Wide remainder = d.digits;
  remainder.shift_left(static_cast<std::size_t>(shift));
  // Long division, one quotient bit at a time: there are about `room` of them.
  const long span = static_cast<long>(remainder.bits()) - static_cast<long>(divisor.bits());
  Wide quotient;
  if (span >= 0) {
    divisor.shift_left(static_cast<std::size_t>(span));
    for (long b = span; b >= 0; --b) {
      quotient.shift_left(1);
      if (remainder.at_least(divisor)) {
        remainder.subtract(divisor);
        quotient.multiply_add(1, 1);
      }
      divisor.shift_right_one();
    }
  }
  return round_binary<F>(quotient, -shift, !remainder.is_zero(), d.negative);
}

}  // namespace vesk::args::inline VESK_ABI::detail
