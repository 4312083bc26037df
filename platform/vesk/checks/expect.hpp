#pragma once
// Assertions in checks. `expect...` records a failure and lets the check go on, so a table of
// cases reports every bad row; `require...` aborts the check at once. Comparisons show both
// values (see print.hpp); every failure is located at the caller.
//
//     expect_eq(parse("2s"), seconds(2));
//     expect_lt(elapsed, limit, "row " + name);   // a note for the message
//     require(file.is_open(), "file.is_open()");  // the rest needs the file

#include <concepts>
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

namespace detail {

/// `assertion failed`, then `: ` and `text` when there is one.
std::string truth_message(std::string_view text);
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

// The relations: each the standard operator, and for two integers its by-value form.
struct Equal {
  static constexpr std::string_view op = "==";
  static constexpr auto holds(const auto& l, const auto& r) -> decltype(l == r) { return l == r; }
  static constexpr bool by_value(auto l, auto r) noexcept { return std::cmp_equal(l, r); }
};
struct NotEqual {
  static constexpr std::string_view op = "!=";
  static constexpr auto holds(const auto& l, const auto& r) -> decltype(l != r) { return l != r; }
  static constexpr bool by_value(auto l, auto r) noexcept { return std::cmp_not_equal(l, r); }
};
struct Less {
  static constexpr std::string_view op = "<";
  static constexpr auto holds(const auto& l, const auto& r) -> decltype(l < r) { return l < r; }
  static constexpr bool by_value(auto l, auto r) noexcept { return std::cmp_less(l, r); }
};
struct LessEqual {
  static constexpr std::string_view op = "<=";
  static constexpr auto holds(const auto& l, const auto& r) -> decltype(l <= r) { return l <= r; }
  static constexpr bool by_value(auto l, auto r) noexcept { return std::cmp_less_equal(l, r); }
};
struct Greater {
  static constexpr std::string_view op = ">";
  static constexpr auto holds(const auto& l, const auto& r) -> decltype(l > r) { return l > r; }
  static constexpr bool by_value(auto l, auto r) noexcept { return std::cmp_greater(l, r); }
};
struct GreaterEqual {
  static constexpr std::string_view op = ">=";
  static constexpr auto holds(const auto& l, const auto& r) -> decltype(l >= r) { return l >= r; }
  static constexpr bool by_value(auto l, auto r) noexcept { return std::cmp_greater_equal(l, r); }
};

template <class Relation, class L, class R>
concept relates = integers<L, R> || requires(const L& left, const R& right) {
  { Relation::holds(left, right) } -> std::convertible_to<bool>;
};

/// A comparison: true when it holds; else the failure, with both sides printed, recorded
/// (`Fatal` false) or aborting the check.
template <class Relation, bool Fatal>
struct Comparison {
  template <class L, class R>
  requires relates<Relation, L, R>
  bool operator()(const L& left, const R& right, Note note = {},
                  SourceLocation where = SourceLocation::current()) const {
    bool held = false;
    if constexpr (integers<L, R>) {
      held = Relation::by_value(left, right);
    } else {
      held = static_cast<bool>(Relation::holds(left, right));
    }
    if (held) return true;
    conclude(Fatal, comparison_message(Relation::op, note.text(), printed(left), printed(right)),
             where);
    return false;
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

}  // namespace detail

/// `expect(condition, "condition")`: records `assertion failed: condition` unless it holds.
/// Returns whether it held.
inline constexpr detail::Truth<false> expect{};
/// `require(condition, "condition")`: aborts with `assertion failed: condition` unless it holds.
inline constexpr detail::Truth<true> require{};

/// `expect_eq(left, right)` and the rest record "assertion `left == right` failed" with both
/// values unless the comparison holds, and return whether it held. Integers compare by value
/// whatever their signs.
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

}  // namespace vesk::checks::inline VESK_ABI
