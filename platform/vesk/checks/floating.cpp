// Floating-point assertions: within an absolute error, and within a few units in the last place.

#include <cmath>
#include <cstdint>
#include <cstring>

#include <vesk/checks/expect.hpp>
#include <vesk/checks/matchers.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

namespace {

// The units in the last place within which two numbers count as equal.
constexpr std::uint64_t kMostUlps = 4;

// The callers pad their labels to six characters, so that the colons line up.
template <class Number>
void line(std::string& message, std::string_view label, Number value) {
  message += '\n';
  message += label;
  message += ": ";
  print_number(message, value);
}

// A NaN on either side makes both comparisons below false, so it fails without a test of its own.
// Equal numbers pass before the error counts, even when it is negative or NaN.
template <class Number>
bool near_as(bool fatal, Number left, Number right, Number error, std::string_view note,
             SourceLocation where) {
  const Number difference = std::fabs(left - right);
  // Equal infinities are near, though their difference is no number.
  if (left == right || difference <= error) return true;
  std::string message = assertion_failed("|left - right| <= error", note);
  line(message, "  left", left);
  line(message, " right", right);
  line(message, "  diff", difference);
  line(message, " error", error);
  // Written as a negation so that a NaN error gets the remark as well as a negative one.
  if (!(error >= 0)) message += " (must be 0 or more)";
  conclude(fatal, std::move(message), where);
  return false;
}

// The bits of a number as an unsigned integer that orders as the numbers do: adjacent
// numbers are adjacent integers, and +0 and -0 are the same.
template <class Bits, class Number>
Bits biased(Number value) noexcept {
  // The copy below fills `bits` exactly only when the two sizes match.
  static_assert(sizeof(Bits) == sizeof(Number));
  Bits bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  constexpr Bits sign = Bits(1) << (sizeof(Bits) * 8 - 1);
  // Positive numbers get the sign bit set and so lie in the upper half; negative ones are negated
  // in two's complement, which reverses their order and puts them below. For a float, +0
  // (0x00000000) and -0 (0x80000000) both give 0x80000000, and the smallest number below zero
  // (0x80000001) gives 0x7FFFFFFF, one less.
  return (bits & sign) != 0 ? Bits(~bits + 1) : Bits(sign | bits);
}

// The smaller is taken from the larger because the integers are unsigned and would wrap. Numbers
// on either side of zero are counted through it: the smallest positive and the smallest negative
// one are 2 apart.
template <class Bits, class Number>
std::uint64_t ulps_apart(Number left, Number right) noexcept {
  const Bits l = biased<Bits>(left);
  const Bits r = biased<Bits>(right);
  return l > r ? l - r : r - l;
}

template <class Bits, class Number>
bool ulps_equal_as(Number left, Number right) noexcept {
  // NaN is ruled out first, since its bits would be 0 apart from themselves and pass. As doubles,
  // 0.1 + 0.2 and 0.3 are 1 apart, so they count as equal.
  return !std::isnan(left) && !std::isnan(right) && ulps_apart<Bits>(left, right) <= kMostUlps;
}

template <class Bits, class Number>
bool float_equal_as(bool fatal, Number left, Number right, std::string_view note,
                    SourceLocation where) {
  if (ulps_equal_as<Bits>(left, right)) return true;
  const bool nan = std::isnan(left) || std::isnan(right);
  // With a NaN this count means nothing, so the message leaves it out below.
  const std::uint64_t ulps = ulps_apart<Bits>(left, right);
  std::string message = assertion_failed("left == right within 4 ULPs", note);
  line(message, "  left", left);
  line(message, " right", right);
  line(message, "  diff", std::fabs(left - right));
  if (!nan) message += " (" + std::to_string(ulps) + " ULPs)";
  conclude(fatal, std::move(message), where);
  return false;
}

}  // namespace

bool near(bool fatal, float left, float right, float error, std::string_view note,
          SourceLocation where) {
  return near_as(fatal, left, right, error, note, where);
}
bool near(bool fatal, double left, double right, double error, std::string_view note,
          SourceLocation where) {
  return near_as(fatal, left, right, error, note, where);
}
bool near(bool fatal, long double left, long double right, long double error, std::string_view note,
          SourceLocation where) {
  return near_as(fatal, left, right, error, note, where);
}

bool float_equal(bool fatal, float left, float right, std::string_view note, SourceLocation where) {
  // The integer type must be as wide as the number: 32 bits for float, 64 for double.
  return float_equal_as<std::uint32_t>(fatal, left, right, note, where);
}
bool float_equal(bool fatal, double left, double right, std::string_view note,
                 SourceLocation where) {
  return float_equal_as<std::uint64_t>(fatal, left, right, note, where);
}

bool ulps_equal(float left, float right) noexcept {
  return ulps_equal_as<std::uint32_t>(left, right);
}
bool ulps_equal(double left, double right) noexcept {
  return ulps_equal_as<std::uint64_t>(left, right);
}

}  // namespace vesk::checks::inline VESK_ABI::detail
