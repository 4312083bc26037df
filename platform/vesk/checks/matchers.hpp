#pragma once
// Matchers: what a value must be, said once and composed, for `expect_that` and
// `require_that`. Each describes itself, so a failure reads as a sentence:
//
//     expect_that(name, starts_with("ab") && ends_with("yz"));
//     // expected: a text that starts with "ab" and ends with "yz"
//     //   actual: "abc"
//     expect_that(sizes, each(gt(0)) && size_is(3));
//     expect_that(words, elements_are("a", starts_with("b")));
//     expect_that(reply, any_of(eq("yes"), eq("y")) || is_empty());
//
// A value where a matcher is expected (`elements_are(1, 2)`, `contains(3)`, `size_is(2)`)
// stands for `eq(value)`. Values compare as `expect_eq` compares them: integers by value, texts
// (C strings included) by content.

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <vesk/abi.hpp>
#include <vesk/checks/expect.hpp>
#include <vesk/checks/matching.hpp>

namespace vesk::checks::inline VESK_ABI {

/// `value == expected` (`ne`, `lt`, `le`, `gt`, `ge`: the other comparisons), as `expect_eq`
/// compares; equal texts of several lines that differ get a diff.
inline constexpr detail::Comparing<detail::Equal> eq{};
inline constexpr detail::Comparing<detail::NotEqual> ne{};
inline constexpr detail::Comparing<detail::Less> lt{};
inline constexpr detail::Comparing<detail::LessEqual> le{};
inline constexpr detail::Comparing<detail::Greater> gt{};
inline constexpr detail::Comparing<detail::GreaterEqual> ge{};

/// A text that holds `needle`; a range with an element equal to `needle`, or that matches it
/// when it is a matcher.
template <class V>
detail::Contains<std::decay_t<V>> contains(V&& needle) {
  return {std::forward<V>(needle)};
}
/// A text that begins with `prefix`.
inline detail::TextMatcher starts_with(std::string_view prefix) {
  return {detail::TextTest::starts_with, std::string(prefix)};
}
/// A text that ends with `suffix`.
inline detail::TextMatcher ends_with(std::string_view suffix) {
  return {detail::TextTest::ends_with, std::string(suffix)};
}

/// A range whose every element matches `element` (an empty one too).
template <class M>
detail::Each<detail::matcher_of<M>> each(M&& element) {
  return {detail::as_matcher(std::forward<M>(element))};
}
/// A range of exactly these elements, each matching its matcher, in order.
template <class... M>
detail::ElementsAre<detail::matcher_of<M>...> elements_are(M&&... elements) {
  return {{detail::as_matcher(std::forward<M>(elements))...}};
}

/// Matches when every one of `matchers` does (`a && b` is the same).
template <class M>
auto all_of(M&& only) {
  return detail::as_matcher(std::forward<M>(only));
}
template <class A, class B, class... More>
auto all_of(A&& first, B&& second, More&&... more) {
  return all_of(
      detail::Both<detail::matcher_of<A>, detail::matcher_of<B>>{
          detail::as_matcher(std::forward<A>(first)), detail::as_matcher(std::forward<B>(second))},
      std::forward<More>(more)...);
}
/// Matches when any of `matchers` does (`a || b` is the same).
template <class M>
auto any_of(M&& only) {
  return detail::as_matcher(std::forward<M>(only));
}
template <class A, class B, class... More>
auto any_of(A&& first, B&& second, More&&... more) {
  return any_of(
      detail::Either<detail::matcher_of<A>, detail::matcher_of<B>>{
          detail::as_matcher(std::forward<A>(first)), detail::as_matcher(std::forward<B>(second))},
      std::forward<More>(more)...);
}
/// Matches when `negated` does not (`!m` is the same).
template <class M>
detail::Not<detail::matcher_of<M>> is_not(M&& negated) {
  return {detail::as_matcher(std::forward<M>(negated))};
}

/// An empty text or range.
inline detail::IsEmpty is_empty() {
  return {};
}
/// A text or range of `size` elements (a number, or a matcher of the number).
template <class M>
detail::SizeIs<detail::matcher_of<M>> size_is(M&& size) {
  return {detail::as_matcher(std::forward<M>(size))};
}

/// A number within `error` of `target` (`expect_near`'s test); in their common floating-point
/// type, double for integers.
template <detail::real V, detail::real E>
auto near(V target, E error) {
  using Common = std::common_type_t<V, E>;
  using Number = std::conditional_t<std::is_floating_point_v<Common>, Common, double>;
  return detail::IsNear<Number>{static_cast<Number>(target), static_cast<Number>(error)};
}
/// A number within 4 units in the last place of `target`, float or double
/// (`expect_float_eq`'s test).
template <detail::ulp_float N>
detail::IsFloatEq<N> float_eq(N target) {
  return {target};
}

/// `expect_that(value, matcher)` records "assertion `actual matches expected` failed", what the
/// matcher expects and the value, unless the value matches; `require_that` aborts instead.
inline constexpr detail::That<false> expect_that{};
inline constexpr detail::That<true> require_that{};

}  // namespace vesk::checks::inline VESK_ABI
