#pragma once
// Assertions in checks. `expect...` records a failure and lets the check go on, so a table of
// cases reports every bad row; `require...` aborts the check at once. Comparisons show both
// values (see print.hpp); every failure is located at the caller.
//
//     expect_eq(parse("2s"), seconds(2));
//     expect_lt(elapsed, limit, "row " + name);   // a note for the message
//     require(file.is_open(), "file.is_open()");  // the rest needs the file
//     expect_near(mean(xs), 2.5, 1e-9);
//     expect_float_eq(0.1 + 0.2, 0.3);            // within 4 units in the last place

#include <concepts>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <vesk/abi.hpp>
#include <vesk/checks/failure.hpp>
#include <vesk/checks/location.hpp>
#include <vesk/checks/print.hpp>

namespace vesk::checks::inline VESK_ABI {

/// A text added to an assertion's failure message, after its first line. It is read during
/// the call only, so a temporary serves.
class Note {
 public:
  Note() = default;
  Note(std::string_view text) noexcept : text_(text) {}
  Note(const char* text) noexcept : text_(text) {}
  Note(const std::string& text) noexcept : text_(text) {}

  std::string_view text() const noexcept { return text_; }

 private:
  std::string_view text_;
};

/// `pointer` as a plain address, for comparing character pointers as pointers rather than as
/// the texts they point at: `expect_eq(address(p), address(q))` shows `0x...` on both sides.
constexpr const void* address(const void* pointer) noexcept {
  return pointer;
}

namespace detail {

/// `assertion failed`, then `: ` and `text` when there is one.
std::string truth_message(std::string_view text);
/// "assertion `ASSERTION` failed", then ": " and the note when there is one: the first line of
/// every failure but a condition's.
std::string assertion_failed(std::string_view assertion, std::string_view note);
/// Three lines: "assertion `left OP right` failed" (then ": " and the note, when there is
/// one), "  left: " and `left`, " right: " and `right`.
std::string comparison_message(std::string_view op, std::string_view note, const std::string& left,
                               const std::string& right);
/// Aborts with the failure when `fatal`, else records it.
void conclude(bool fatal, std::string message, SourceLocation where);

// Integers of any signs and widths compare by value (-1 < 0u), without a warning.
template <class T>
concept plain_integer =
    std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
    !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> &&
    !std::is_same_v<T, char32_t>;

template <class L, class R>
concept integers = plain_integer<L> && plain_integer<R>;

// Character pointers and arrays hold C text; with std::string and std::string_view they are
// the texts that compare by content, a pointer included: comparing `s.c_str()` with "abc" asks
// about the text, never about where it is.
template <class T>
concept c_text = (std::is_pointer_v<T> &&
                  std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, char>) ||
                 (std::is_array_v<T> &&
                  std::is_same_v<std::remove_cv_t<std::remove_extent_t<T>>, char>);

template <class T>
concept text_value =
    c_text<T> || std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>;

template <class L, class R>
concept texts = text_value<L> && text_value<R>;

/// A text side of a comparison; `null` for a null character pointer, which is no text at all.
struct TextArg {
  std::string_view text;
  bool null = false;
};

template <class T>
TextArg text_arg(const T& value) noexcept {
  if constexpr (std::is_array_v<T>) {
    // Up to the first NUL, as it prints; an array need not hold one.
    const auto* nul = static_cast<const char*>(std::memchr(value, '\0', std::extent_v<T>));
    return {std::string_view(value, nul == nullptr ? std::extent_v<T> : std::size_t(nul - value))};
  } else if constexpr (std::is_pointer_v<T>) {
    if (value == nullptr) return {{}, true};
    return {std::string_view(value)};
  } else {
    return {std::string_view(value)};
  }
}

enum class RelationId : unsigned char {
  equal,
  not_equal,
  less,
  less_equal,
  greater,
  greater_equal
};

/// Whether `left RELATION right` holds for two texts: by content, a null pointer equal only
/// to another and ordered with nothing.
bool text_relation_holds(RelationId relation, TextArg left, TextArg right) noexcept;
/// A comparison of two texts as the assertions make it: true when it holds, else the failure
/// concluded (the message as `comparison_message` makes it, with a diff for texts of several
/// lines compared for equality).
bool compare_texts(RelationId relation, bool fatal, TextArg left, TextArg right,
                   std::string_view note, SourceLocation where);

// The relations: each the standard operator, and for two integers its by-value form.
struct Equal {
  static constexpr std::string_view op = "==";
  static constexpr RelationId id = RelationId::equal;
  static constexpr auto holds(const auto& l, const auto& r) -> decltype(l == r) { return l == r; }
  static constexpr bool by_value(auto l, auto r) noexcept { return std::cmp_equal(l, r); }
};
struct NotEqual {
  static constexpr std::string_view op = "!=";
  static constexpr RelationId id = RelationId::not_equal;
  static constexpr auto holds(const auto& l, const auto& r) -> decltype(l != r) { return l != r; }
  static constexpr bool by_value(auto l, auto r) noexcept { return std::cmp_not_equal(l, r); }
};
struct Less {
  static constexpr std::string_view op = "<";
  static constexpr RelationId id = RelationId::less;
  static constexpr auto holds(const auto& l, const auto& r) -> decltype(l < r) { return l < r; }
  static constexpr bool by_value(auto l, auto r) noexcept { return std::cmp_less(l, r); }
};
struct LessEqual {
  static constexpr std::string_view op = "<=";
  static constexpr RelationId id = RelationId::less_equal;
  static constexpr auto holds(const auto& l, const auto& r) -> decltype(l <= r) { return l <= r; }
  static constexpr bool by_value(auto l, auto r) noexcept { return std::cmp_less_equal(l, r); }
};
struct Greater {
  static constexpr std::string_view op = ">";
  static constexpr RelationId id = RelationId::greater;
  static constexpr auto holds(const auto& l, const auto& r) -> decltype(l > r) { return l > r; }
  static constexpr bool by_value(auto l, auto r) noexcept { return std::cmp_greater(l, r); }
};
struct GreaterEqual {
  static constexpr std::string_view op = ">=";
  static constexpr RelationId id = RelationId::greater_equal;
  static constexpr auto holds(const auto& l, const auto& r) -> decltype(l >= r) { return l >= r; }
  static constexpr bool by_value(auto l, auto r) noexcept { return std::cmp_greater_equal(l, r); }
};

template <class Relation, class L, class R>
concept relates = integers<L, R> || texts<L, R> || requires(const L& left, const R& right) {
  { Relation::holds(left, right) } -> std::convertible_to<bool>;
};

/// Whether `left RELATION right` holds, the way the assertions decide it.
template <class Relation, class L, class R>
requires relates<Relation, L, R>
bool relation_holds(const L& left, const R& right) {
  if constexpr (integers<L, R>) {
    return Relation::by_value(left, right);
  } else if constexpr (texts<L, R>) {
    return text_relation_holds(Relation::id, text_arg(left), text_arg(right));
  } else {
    return static_cast<bool>(Relation::holds(left, right));
  }
}

/// A comparison: true when it holds; else the failure, with both sides printed, recorded
/// (`Fatal` false) or aborting the check.
template <class Relation, bool Fatal>
struct Comparison {
  template <class L, class R>
  requires relates<Relation, L, R>
  bool operator()(const L& left, const R& right, Note note = {},
                  SourceLocation where = SourceLocation::current()) const {
    if constexpr (texts<L, R>) {
      return compare_texts(Relation::id, Fatal, text_arg(left), text_arg(right), note.text(),
                           where);
    } else {
      if (relation_holds<Relation>(left, right)) return true;
      conclude(Fatal, comparison_message(Relation::op, note.text(), printed(left), printed(right)),
               where);
      return false;
    }
  }
};

/// A condition: true when it holds; else `assertion failed: TEXT`, recorded or aborting.
template <bool Fatal>
struct Truth {
  bool operator()(bool condition, std::string_view text = {},
                  SourceLocation where = SourceLocation::current()) const {
    if (condition) return true;
    conclude(Fatal, truth_message(text), where);
    return false;
  }
};

template <class T>
concept real = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

// The types whose units in the last place `expect_float_eq` counts.
template <class T>
concept ulp_float = std::same_as<T, float> || std::same_as<T, double>;

// Out of line, one per floating-point type: true when it holds, else the failure concluded.
bool near(bool fatal, float left, float right, float error, std::string_view note,
          SourceLocation where);
bool near(bool fatal, double left, double right, double error, std::string_view note,
          SourceLocation where);
bool near(bool fatal, long double left, long double right, long double error, std::string_view note,
          SourceLocation where);
bool float_equal(bool fatal, float left, float right, std::string_view note, SourceLocation where);
bool float_equal(bool fatal, double left, double right, std::string_view note,
                 SourceLocation where);

/// `|left - right| <= error`, computed in the three's common floating-point type (double for
/// integers).
template <bool Fatal>
struct Near {
  template <real L, real R, real E>
  bool operator()(const L& left, const R& right, const E& error, Note note = {},
                  SourceLocation where = SourceLocation::current()) const {
    using Common = std::common_type_t<L, R, E>;
    using Number = std::conditional_t<std::is_floating_point_v<Common>, Common, double>;
    return near(Fatal, static_cast<Number>(left), static_cast<Number>(right),
                static_cast<Number>(error), note.text(), where);
  }
};

/// Equality within 4 units in the last place, in the type of `left` (float or double): `right`
/// converts to it, as a literal `0.1` does for a float.
template <bool Fatal>
struct FloatEqual {
  template <ulp_float T>
  bool operator()(T left, std::type_identity_t<T> right, Note note = {},
                  SourceLocation where = SourceLocation::current()) const {
    return float_equal(Fatal, left, right, note.text(), where);
  }
};

}  // namespace detail

/// `expect(condition, "condition")`: records `assertion failed: condition` unless it holds.
/// Returns whether it held.
inline constexpr detail::Truth<false> expect{};
/// `require(condition, "condition")`: aborts with `assertion failed: condition` unless it holds.
inline constexpr detail::Truth<true> require{};

/// `expect_eq(left, right)` and the rest record "assertion `left == right` failed" with both
/// values unless the comparison holds, and return whether it held. Integers compare by value
/// whatever their signs; texts (`std::string`, `std::string_view`, character pointers and
/// arrays) by content, a null pointer equal to no text; two texts of several lines that differ
/// get a unified diff after their values.
inline constexpr detail::Comparison<detail::Equal, false> expect_eq{};
inline constexpr detail::Comparison<detail::NotEqual, false> expect_ne{};
inline constexpr detail::Comparison<detail::Less, false> expect_lt{};
inline constexpr detail::Comparison<detail::LessEqual, false> expect_le{};
inline constexpr detail::Comparison<detail::Greater, false> expect_gt{};
inline constexpr detail::Comparison<detail::GreaterEqual, false> expect_ge{};

/// `require_eq(left, right)` and the rest: the same, aborting the check.
inline constexpr detail::Comparison<detail::Equal, true> require_eq{};
inline constexpr detail::Comparison<detail::NotEqual, true> require_ne{};
inline constexpr detail::Comparison<detail::Less, true> require_lt{};
inline constexpr detail::Comparison<detail::LessEqual, true> require_le{};
inline constexpr detail::Comparison<detail::Greater, true> require_gt{};
inline constexpr detail::Comparison<detail::GreaterEqual, true> require_ge{};

/// `expect_near(left, right, error)`: holds when `|left - right| <= error` (equal infinities
/// too; NaN never); else "assertion `|left - right| <= error` failed" with both values, their
/// difference and the error, each in full.
inline constexpr detail::Near<false> expect_near{};
inline constexpr detail::Near<true> require_near{};

/// `expect_float_eq(left, right)`: holds when the two are at most 4 units in the last place
/// apart (+0 and -0 are equal; NaN equals nothing); else "assertion `left == right within 4
/// ULPs` failed" with both values and how far apart they are.
inline constexpr detail::FloatEqual<false> expect_float_eq{};
inline constexpr detail::FloatEqual<true> require_float_eq{};

}  // namespace vesk::checks::inline VESK_ABI
