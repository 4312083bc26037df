#pragma once
// The C++ types an argument's values are read as. `ValueType<T>` says how a text becomes a `T`
// or why it cannot; the built-in types below go through it like a program's own:
//
//   struct Point { int x = 0; int y = 0; };
//
//   template <>
//   struct vesk::args::ValueType<Point> {
//     static constexpr Parsed<Point> parse(std::string_view text) {
//       const std::size_t comma = text.find(',');
//       const auto x = ValueType<int>::parse(text.substr(0, comma));
//       const auto y = ValueType<int>::parse(comma == text.npos ? "" : text.substr(comma + 1));
//       if (!x || !y) return Refusal("two whole numbers as X,Y");
//       return Point{x.value(), y.value()};
//     }
//     static void render(std::string& out, const Point& p);  // optional: how records show it
//   };
//
// A specialisation may come before or after the library's other headers (this one first), as
// long as it comes before the first declaration that reads a `Point`.

#include <chrono>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <vesk/abi.hpp>
#include <vesk/args/detail/decimal.hpp>
#include <vesk/args/detail/duration.hpp>
#include <vesk/args/detail/number.hpp>
#include <vesk/text/utf8.hpp>

namespace vesk::args::inline VESK_ABI {

/// What an argument's values are, for help, completions and the kinds of `Arg::kind`: `text`
/// (valid UTF-8), a `path` (its bytes unchanged), the numbers `u64`, `u32`, `integer` (any
/// other integer type) and `real` (floating point), or a `flag`, which takes no value. A
/// program's own types are `text` unless their `ValueType` says otherwise.
enum class ValueKind : std::uint8_t { text, path, u64, u32, flag, integer, real };

/// Where a value in the matches came from.
enum class ValueSource : std::uint8_t { command_line, default_value, environment };

/// One value as the parser found it: the word, and for the types that fit in one (numbers,
/// durations, flags and choices) the value itself as 64 bits: a number's bits, a choice's
/// position in the argument's list.
struct RawValue {
  std::string_view text;
  std::uint64_t number = 0;
};

/// Why a text is no value of a type: what a value must be, which completes the message
/// "invalid value 'x' for '--opt <OPT>': expected ...". Static text.
class Refusal {
 public:
  constexpr explicit Refusal(std::string_view expected) noexcept : expected_(expected) {}

  /// Text that is not valid UTF-8 where text was asked for: an `invalid_utf8` error.
  static constexpr Refusal not_utf8() noexcept {
    Refusal r("valid UTF-8");
    r.not_utf8_ = true;
    return r;
  }

  constexpr std::string_view expected() const noexcept { return expected_; }
  constexpr bool is_not_utf8() const noexcept { return not_utf8_; }

 private:
  std::string_view expected_;
  bool not_utf8_ = false;
};

/// A text read as a `T`: the value, or why there is none. `T` must be default-constructible,
/// as every member of a record is.
template <class T>
class Parsed {
 public:
  constexpr Parsed(T value) : value_(std::move(value)), refusal_(""), read_(true) {}
  constexpr Parsed(Refusal refusal) : refusal_(refusal) {}

  constexpr bool has_value() const noexcept { return read_; }
  constexpr explicit operator bool() const noexcept { return read_; }
  constexpr T& value() & noexcept { return value_; }
  constexpr const T& value() const& noexcept { return value_; }
  constexpr T&& value() && noexcept { return std::move(value_); }
  constexpr const Refusal& refusal() const noexcept { return refusal_; }

 private:
  T value_{};
  Refusal refusal_{""};
  bool read_ = false;
};

/// `ValueType<T>` reads values of `T`. A specialisation gives:
/// - `static constexpr Parsed<T> parse(std::string_view text)`: the value, or a `Refusal`.
///   It reads defaults while compiling, so it must be usable there (`constexpr`) for an
///   argument with a default.
/// - optionally `static void render(std::string& out, const T& value)`: how records show it;
/// - optionally `static constexpr ValueKind kind`: `text` unless given (`path` makes shells
///   complete file names).
/// The built-in ones read `std::string`, `std::filesystem::path`, `bool` (a flag), every
/// integer type but the character types, `float`, `double`, `std::chrono::duration`s with an
/// integer count, and enums with `choices_of`. No definition: not a value.
template <class T>
struct ValueType;

namespace detail {

// Whether `text` is valid UTF-8. Most values are short and ASCII, which is checked here, eight
// bytes at a time; the rest goes to the full decoder.
constexpr bool is_utf8(std::string_view text) noexcept {
  if (std::is_constant_evaluated()) {
    for (std::size_t i = 0; i < text.size();) {
      const auto lead = static_cast<unsigned char>(text[i]);
      const std::size_t length = lead < 0x80                   ? 1
                                 : lead >= 0xC2 && lead < 0xE0 ? 2
                                 : lead >= 0xE0 && lead < 0xF0 ? 3
                                 : lead >= 0xF0 && lead < 0xF5 ? 4
                                                               : 0;
      if (length == 0 || i + length > text.size()) return false;
      const auto second = static_cast<unsigned char>(length > 1 ? text[i + 1] : 0x80);
      // The second byte's range rules out overlong forms, surrogates and values past U+10FFFF.
      const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
      const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
      if (second < low || second > high) return false;
      for (std::size_t k = 2; k < length; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
      i += length;
    }
    return true;
  }
  std::uint64_t any = 0;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t chunk;
    std::memcpy(&chunk, text.data() + i, 8);
    any |= chunk;
  }
  if (i + 4 <= text.size()) {
    std::uint32_t chunk;
    std::memcpy(&chunk, text.data() + i, 4);
    any |= chunk;
    i += 4;
  }
  for (; i < text.size(); ++i) any |= static_cast<unsigned char>(text[i]);
  return (any & 0x8080808080808080U) == 0 || text::is_valid_utf8(text);
}

/// The integer types read as numbers: every one but `bool` and the character types.
template <class T>
concept WholeNumber = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
                      !std::same_as<T, wchar_t> && !std::same_as<T, char8_t> &&
                      !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

}  // namespace detail

/// An enumeration whose values are chosen by name: `choices_of(E{})`, found next to `E`, gives
/// the names in the order of the enumerators 0, 1, 2, ...
template <class E>
concept ChoiceEnum = std::is_enum_v<E> && requires {
  { choices_of(E{}) } -> std::convertible_to<std::span<const std::string_view>>;
};

/// Text: valid UTF-8, kept as given.
template <>
struct ValueType<std::string> {
  static constexpr ValueKind kind = ValueKind::text;
  // Types kept as their text are checked while matching and made only when read.
  static constexpr std::optional<Refusal> check(std::string_view text) noexcept {
    if (!detail::is_utf8(text)) return Refusal::not_utf8();
    return std::nullopt;
  }
  static constexpr Parsed<std::string> parse(std::string_view text) {
    if (const auto refusal = check(text)) return *refusal;
    return std::string(text);
  }
};

/// A path: any bytes, kept unchanged.
template <>
struct ValueType<std::filesystem::path> {
  static constexpr ValueKind kind = ValueKind::path;
  static constexpr std::optional<Refusal> check(std::string_view) noexcept { return std::nullopt; }
  static Parsed<std::filesystem::path> parse(std::string_view text) {
    return std::filesystem::path(text);
  }
};

/// A flag: it takes no value; given, it reads true.
template <>
struct ValueType<bool> {
  static constexpr ValueKind kind = ValueKind::flag;
};

/// A whole number in decimal, `-` in front for a negative one: `0`, `42`, `-7`; no `+`, no
/// blanks, no other base.
template <detail::WholeNumber T>
struct ValueType<T> {
  static constexpr ValueKind kind = std::is_same_v<T, std::uint64_t>   ? ValueKind::u64
                                    : std::is_same_v<T, std::uint32_t> ? ValueKind::u32
                                                                       : ValueKind::integer;
  static constexpr Parsed<T> parse(std::string_view text) noexcept {
    using limits = std::numeric_limits<T>;
    if constexpr (std::is_signed_v<T>) {
      if (const auto n = detail::read_signed(text, limits::min(), limits::max()))
        return static_cast<T>(*n);
    } else {
      if (const auto n = detail::read_unsigned(text, limits::max())) return static_cast<T>(*n);
    }
    return Refusal("a whole number");
  }
};

/// A number in decimal, with an optional fraction and exponent: `2`, `-0.25`, `1e-3`, `.5`;
/// no `+` in front, no `inf` or `nan`, nothing so large it rounds to infinity or so small (and
/// not zero) it rounds to zero. Read to the nearest `T`.
template <std::floating_point T>
requires(std::numeric_limits<T>::is_iec559 &&
         (sizeof(T) == 4 || sizeof(T) == 8)) struct ValueType<T> {
  static constexpr ValueKind kind = ValueKind::real;
  static constexpr Parsed<T> parse(std::string_view text) noexcept {
    if (const auto x = detail::read_real<T>(text)) return *x;
    return Refusal("a number");
  }
};

/// A duration: whole numbers each followed by a unit (`ns`, `us`, `ms`, `s`, `m`, `h`, `d`),
/// largest unit first: `30s`, `250ms`, `1h30m`. It must be a whole number of the type's ticks
/// (`90s` is no whole number of minutes) and not negative.
template <std::integral Rep, class Period>
requires(detail::tick_nanoseconds<Period> !=
         0) struct ValueType<std::chrono::duration<Rep, Period>> {
  using Duration = std::chrono::duration<Rep, Period>;
  static constexpr ValueKind kind = ValueKind::text;
  static constexpr Parsed<Duration> parse(std::string_view text) noexcept {
    const auto max = static_cast<std::uint64_t>(std::numeric_limits<Rep>::max());
    if (const auto n = detail::read_duration(text, detail::tick_nanoseconds<Period>, max))
      return Duration(static_cast<Rep>(*n));
    return Refusal("a duration");
  }
};

/// One of the names `choices_of(E{})` gives.
template <ChoiceEnum E>
struct ValueType<E> {
  static constexpr ValueKind kind = ValueKind::text;
  static constexpr std::span<const std::string_view> choices = choices_of(E{});
  static constexpr Parsed<E> parse(std::string_view text) noexcept {
    for (std::size_t i = 0; i < choices.size(); ++i)
      if (choices[i] == text) return static_cast<E>(i);
    return Refusal("one of the names");
  }
};

/// A type `ValueType` reads: a flag, or one with `parse`.
template <class T>
concept Value = std::same_as<T, bool> || requires(std::string_view text) {
  { ValueType<T>::parse(text) } -> std::same_as<Parsed<T>>;
};

}  // namespace vesk::args::inline VESK_ABI
