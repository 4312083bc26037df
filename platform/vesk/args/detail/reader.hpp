#pragma once
// How an argument reads its values, whatever their type: the rules a declaration adds to the
// type (the allowed names, a range, a check with its reason) and one reader per type, reached
// through a pointer, so that matching holds no list of types. Every reader goes through the
// type's `ValueType`, a program's own types' as the built-in ones'.

#include <bit>
#include <chrono>
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include <vesk/abi.hpp>
#include <vesk/args/value.hpp>

namespace vesk::args::inline VESK_ABI::detail {

template <class T>
inline constexpr bool is_duration = false;
template <class Rep, class Period>
inline constexpr bool is_duration<std::chrono::duration<Rep, Period>> = true;

/// The types whose values fit in `RawValue::number`, read once while matching and unpacked when
/// asked for.
template <class T>
concept Packed = WholeNumber<T> || std::floating_point<T> || is_duration<T>;

template <Packed T>
constexpr std::uint64_t pack(const T& value) noexcept {
  if constexpr (is_duration<T>)
    return pack(value.count());
  else if constexpr (std::same_as<T, float>)
    return std::bit_cast<std::uint32_t>(value);
  else if constexpr (std::same_as<T, double>)
    return std::bit_cast<std::uint64_t>(value);
  else
    return static_cast<std::uint64_t>(value);
}

template <Packed T>
constexpr T unpack(std::uint64_t bits) noexcept {
  if constexpr (is_duration<T>)
    return T(unpack<typename T::rep>(bits));
  else if constexpr (std::same_as<T, float>)
    return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
  else if constexpr (std::same_as<T, double>)
    return std::bit_cast<double>(bits);
  else
    return static_cast<T>(bits);
}

/// One end of a range, as declared: a whole number, a real number or a duration. Whole numbers
/// and durations (in nanoseconds) are kept as sign and magnitude; a real number as its bits.
struct Bound {
  enum class Kind : std::uint8_t { none, whole, real, duration };
  Kind kind = Kind::none;
  bool negative = false;
  std::uint64_t magnitude = 0;

  static constexpr std::uint8_t bit(Kind k) noexcept {
    return static_cast<std::uint8_t>(1U << static_cast<unsigned>(k));
  }

  template <class V>
  static constexpr Bound of(const V& value) noexcept {
    static_assert(Packed<V>, "a range is bounded by numbers or durations");
    if constexpr (WholeNumber<V>) {
      const bool negative = value < 0;
      const auto bits = static_cast<std::uint64_t>(value);
      return {Kind::whole, negative, negative ? std::uint64_t{0} - bits : bits};
    } else if constexpr (std::floating_point<V>) {
      return {Kind::real, false, std::bit_cast<std::uint64_t>(static_cast<double>(value))};
    } else {
      const Bound count = of(value.count());
      return {Kind::duration, count.negative,
              saturated_product(count.magnitude, tick_nanoseconds<typename V::period>)};
    }
  }

  static constexpr std::uint64_t saturated_product(std::uint64_t a, std::uint64_t b) noexcept {
    constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    return b != 0 && a > max / b ? max : a * b;
  }

  constexpr double real() const noexcept {
    if (kind == Kind::real) return std::bit_cast<double>(magnitude);
    const auto m = static_cast<double>(magnitude);
    return negative ? -m : m;
  }
};

/// Sign and magnitude against sign and magnitude: below 0, 0, above 0. -0 equals 0.
constexpr int compare_signed(bool a_negative, std::uint64_t a, bool b_negative,
                             std::uint64_t b) noexcept {
  a_negative = a_negative && a != 0;
  b_negative = b_negative && b != 0;
  if (a_negative != b_negative) return a_negative ? -1 : 1;
  const int by_magnitude = a < b ? -1 : a > b ? 1 : 0;
  return a_negative ? -by_magnitude : by_magnitude;
}

/// `value` against `bound`: below 0, 0, above 0; 0 for a bound of a kind that does not fit the
/// value's type (which `validate` refuses).
template <Packed T>
constexpr int compare(const T& value, const Bound& bound) noexcept {
  if constexpr (is_duration<T>) {
    if (bound.kind != Bound::Kind::duration) return 0;
    const Bound v = Bound::of(value);
    return compare_signed(v.negative, v.magnitude, bound.negative, bound.magnitude);
  } else if constexpr (std::floating_point<T>) {
    if (bound.kind != Bound::Kind::whole && bound.kind != Bound::Kind::real) return 0;
    const double b = bound.real();
    return value < b ? -1 : value > b ? 1 : 0;
  } else {
    if (bound.kind == Bound::Kind::real) {
      const auto v = static_cast<double>(value);
      return v < bound.real() ? -1 : v > bound.real() ? 1 : 0;
    }
    if (bound.kind != Bound::Kind::whole) return 0;
    const Bound v = Bound::of(value);
    return compare_signed(v.negative, v.magnitude, bound.negative, bound.magnitude);
  }
}

struct Reader;

/// A test a declaration puts on the values, with the reason a value that fails it is refused
/// (what a value must be). `test` takes the value's text and packed bits; `of` is the reader
/// of the type it takes.
struct Check {
  bool (*test)(std::string_view text, std::uint64_t number) = nullptr;
  std::string_view reason;
  const Reader* of = nullptr;
  // Whether there is one: a flag, since GCC cannot compare a function pointer with null while
  // compiling under its sanitizers.
  bool present = false;
};

/// What a declaration adds to its value type: the only names allowed, a range, a check.
struct Rules {
  std::span<const std::string_view> choices;
  Bound low;
  Bound high;
  Check check;
};

/// What reading a text gave. Refused with no reason: the reader says what a value must be.
/// Small enough to come back in registers.
class Verdict {
 public:
  enum class Outcome : std::uint8_t { read, refused, not_utf8 };

  constexpr Verdict() noexcept = default;
  static constexpr Verdict refused(std::string_view reason = {}) noexcept {
    return Verdict(Outcome::refused, reason);
  }
  static constexpr Verdict from(const Refusal& refusal, bool with_reason) noexcept {
    if (refusal.is_not_utf8()) return Verdict(Outcome::not_utf8, {});
    return refused(with_reason ? refusal.expected() : std::string_view{});
  }

  constexpr explicit operator bool() const noexcept { return outcome_ == Outcome::read; }
  constexpr Outcome outcome() const noexcept { return outcome_; }
  constexpr std::string_view reason() const noexcept { return {reason_, size_}; }

 private:
  constexpr Verdict(Outcome outcome, std::string_view reason) noexcept
      : reason_(reason.data()),
        size_(static_cast<std::uint32_t>(reason.size())),
        outcome_(outcome) {}

  const char* reason_ = nullptr;
  std::uint32_t size_ = 0;
  Outcome outcome_ = Outcome::read;
};

/// A type's reader.
struct Reader {
  /// Reads `text` under `rules`: sets `out.number` (for the packed types and choices; its text
  /// is set already). Usable while compiling, so that defaults are read by it there.
  Verdict (*read)(const Rules& rules, std::string_view text, RawValue& out);
  /// What a value must be under `rules`, after "expected ", for a refusal without a reason.
  std::string (*expected)(const Rules& rules);
  /// The kinds of `Bound` its values compare with (`Bound::bit`), and for the integer types
  /// their own least and most values.
  std::uint8_t bounds;
  Bound least;
  Bound most;
  /// Whether a declaration may list the only names allowed (text and choice enums).
  bool names;
  ValueKind kind;
};

// What a value must be, for the types the library describes: in reader.cpp.
std::string expected_names(std::span<const std::string_view> names);
std::string expected_whole(bool low_negative, std::uint64_t low, bool high_negative,
                           std::uint64_t high);
std::string expected_real(const Bound& low, const Bound& high);
std::string expected_duration(const Bound& low, const Bound& high, std::uint64_t tick);

/// `count` ticks of `tick` nanoseconds as a duration is written: `1h30m`, `250ms`, `0s`.
void append_duration(std::string& out, bool negative, std::uint64_t count, std::uint64_t tick);

/// `T` from a value the reader of `T` read.
template <class T>
struct Convert {
  static constexpr T from(const RawValue& v) {
    if constexpr (std::same_as<T, bool>)
      return v.number != 0;
    else if constexpr (ChoiceEnum<T>)
      return static_cast<T>(v.number);
    else if constexpr (Packed<T>)
      return unpack<T>(v.number);
    else
      return ValueType<T>::parse(v.text).value();
  }
  static constexpr void assign(T& out, const RawValue& v) { out = from(v); }
};

template <>
struct Convert<std::string> {
  static std::string from(const RawValue& v) { return std::string(v.text); }
  // Out of line, as `path`'s: the string members of every record call it, and its inlined
  // copies cost each unit that converts records compile time, not speed.
  static void assign(std::string& out, const RawValue& v);
};

template <>
struct Convert<std::filesystem::path> {
  static std::filesystem::path from(const RawValue& v) { return std::filesystem::path(v.text); }
  static void assign(std::filesystem::path& out, const RawValue& v);
};

/// The value kind `ValueType<T>` declares; `text` when it declares none.
template <class T>
consteval ValueKind kind_of() {
  if constexpr (requires { ValueType<T>::kind; })
    return ValueType<T>::kind;
  else
    return ValueKind::text;
}

// The built-in types say what a value must be from the declaration (the range, the names);
// a program's own type says it in its refusal.
template <class T>
inline constexpr bool described =
    Packed<T> || ChoiceEnum<T> || std::same_as<T, std::string> || std::same_as<T, bool>;

// A value by its type alone, within the declared range.
template <class T>
constexpr Verdict read_type(const Rules& rules, std::string_view text, RawValue& out) {
  if constexpr (requires { ValueType<T>::check(text); }) {
    if (const auto refusal = ValueType<T>::check(text)) return Verdict::from(*refusal, true);
  } else {
    const Parsed<T> parsed = ValueType<T>::parse(text);
    if (!parsed) return Verdict::from(parsed.refusal(), !described<T>);
    if constexpr (Packed<T>) {
      if ((rules.low.kind != Bound::Kind::none && compare(parsed.value(), rules.low) < 0) ||
          (rules.high.kind != Bound::Kind::none && compare(parsed.value(), rules.high) > 0))
        return Verdict::refused();
      out.number = pack(parsed.value());
    }
  }
  return {};
}

// A value under the declaration's names or check. Kept out of `read_as`, so that reading by
// the type alone (most values) saves no registers.
template <class T>
[[gnu::noinline]] constexpr Verdict read_ruled(const Rules& rules, std::string_view text,
                                               RawValue& out) {
  if (!rules.choices.empty()) {
    std::size_t i = 0;
    while (i < rules.choices.size() && rules.choices[i] != text) ++i;
    if (i == rules.choices.size()) return Verdict::refused();
    out.number = i;
  } else if (const Verdict verdict = read_type<T>(rules, text, out); !verdict) {
    return verdict;
  }
  if (rules.check.present && !rules.check.test(text, out.number))
    return Verdict::refused(rules.check.reason);
  return {};
}

template <class T>
constexpr Verdict read_as(const Rules& rules, std::string_view text, RawValue& out) {
  if constexpr (std::same_as<T, bool>) {
    return {};  // a flag takes no value
  } else {
    if (!rules.choices.empty() || rules.check.present) return read_ruled<T>(rules, text, out);
    return read_type<T>(rules, text, out);
  }
}

template <class T>
std::string expected_as(const Rules& rules) {
  if (!rules.choices.empty()) return expected_names(rules.choices);
  if constexpr (WholeNumber<T>) {
    using limits = std::numeric_limits<T>;
    Bound low = Bound::of(limits::min());
    Bound high = Bound::of(limits::max());
    if (rules.low.kind == Bound::Kind::whole && compare(limits::min(), rules.low) < 0)
      low = rules.low;
    if (rules.high.kind == Bound::Kind::whole && compare(limits::max(), rules.high) > 0)
      high = rules.high;
    return expected_whole(low.negative, low.magnitude, high.negative, high.magnitude);
  } else if constexpr (std::floating_point<T>) {
    return expected_real(rules.low, rules.high);
  } else if constexpr (is_duration<T>) {
    return expected_duration(rules.low, rules.high, tick_nanoseconds<typename T::period>);
  } else {
    return "a value";
  }
}

template <class T>
consteval std::uint8_t bounds_of() {
  using K = Bound::Kind;
  if constexpr (WholeNumber<T>)
    return Bound::bit(K::whole);
  else if constexpr (std::floating_point<T>)
    return Bound::bit(K::whole) | Bound::bit(K::real);
  else if constexpr (is_duration<T>)
    return Bound::bit(K::duration);
  else
    return 0;
}

// The least (or the most) value of an integer type, as a bound; none for the other types.
template <class T>
consteval Bound limit_of(bool most) {
  if constexpr (WholeNumber<T>)
    return Bound::of(most ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min());
  else
    return {};
}

template <class T>
struct ReaderOf {
  static constexpr Reader value{
      .read = &read_as<T>,
      .expected = &expected_as<T>,
      .bounds = bounds_of<T>(),
      .least = limit_of<T>(false),
      .most = limit_of<T>(true),
      .names = std::same_as<T, std::string> || ChoiceEnum<T>,
      .kind = kind_of<T>(),
  };
};

// The readers of the types most declarations use are compiled once, with the library.
extern template Verdict read_as<std::string>(const Rules&, std::string_view, RawValue&);
extern template Verdict read_as<std::filesystem::path>(const Rules&, std::string_view, RawValue&);
extern template Verdict read_as<bool>(const Rules&, std::string_view, RawValue&);
extern template Verdict read_as<std::uint64_t>(const Rules&, std::string_view, RawValue&);
extern template Verdict read_as<std::uint32_t>(const Rules&, std::string_view, RawValue&);
extern template std::string expected_as<std::string>(const Rules&);
extern template std::string expected_as<std::filesystem::path>(const Rules&);
extern template std::string expected_as<bool>(const Rules&);
extern template std::string expected_as<std::uint64_t>(const Rules&);
extern template std::string expected_as<std::uint32_t>(const Rules&);

/// `a` against `b`, two bounds of kinds that compare: below 0, 0, above 0.
constexpr int compare_bounds(const Bound& a, const Bound& b) noexcept {
  if (a.kind == Bound::Kind::real || b.kind == Bound::Kind::real)
    return a.real() < b.real() ? -1 : a.real() > b.real() ? 1 : 0;
  return compare_signed(a.negative, a.magnitude, b.negative, b.magnitude);
}

/// The reader of `T`: one object per type, so that its address names the type.
template <class T>
constexpr const Reader* reader_of() noexcept {
  return &ReaderOf<T>::value;
}

/// The test `F` puts on values of `V`, as a check takes it.
template <class V, auto F>
constexpr bool satisfies(std::string_view text, std::uint64_t number) {
  return static_cast<bool>(F(Convert<V>::from(RawValue{text, number})));
}

/// The type a test takes: its one parameter, without reference or const.
template <class F>
struct ParameterOf;
template <class R, class A>
struct ParameterOf<R (*)(A)> {
  using type = std::remove_cvref_t<A>;
};
template <class R, class A>
struct ParameterOf<R (*)(A) noexcept> : ParameterOf<R (*)(A)> {};
template <class C, class R, class A>
struct ParameterOf<R (C::*)(A) const> : ParameterOf<R (*)(A)> {};
template <class C, class R, class A>
struct ParameterOf<R (C::*)(A) const noexcept> : ParameterOf<R (*)(A)> {};
template <class F>
requires requires {
  &F::operator();
}
struct ParameterOf<F> : ParameterOf<decltype(&F::operator())> {};

}  // namespace vesk::args::inline VESK_ABI::detail
