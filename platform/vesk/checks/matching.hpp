#pragma once
// The matchers' types, which `matchers.hpp` makes: each holds what it compares with, decides
// in the header (it knows the value's type) and describes itself out of line. Include
// `matchers.hpp`, not this.

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include <vesk/abi.hpp>
#include <vesk/checks/expect.hpp>

namespace vesk::checks::inline VESK_ABI {

/// What `expect_that` takes: `m.describe(out)` appends what it asks of a value, as a phrase that
/// follows "that" ("starts with "ab""); `m.matches(value)` says whether `value` is such; and
/// `m.explain(out, value)`, where there is one, appends lines that say why `value` is not.
template <class M>
concept matcher = requires(const M& m, std::string& out) {
  m.describe(out);
};

namespace detail {

/// What the "expected:" line calls the value: "a text that ...", "a range that ...".
enum class Subject : unsigned char { value, number, text, range, message };

template <class T>
concept textual = text_value<T> || std::is_convertible_v<const T&, std::string_view>;

template <class T>
TextArg textual_arg(const T& value) noexcept {
  if constexpr (text_value<T>) {
    return text_arg(value);
  } else {
    return {std::string_view(value)};
  }
}

template <class T>
constexpr Subject subject_of() noexcept {
  if constexpr (textual<T>) {
    return Subject::text;
  } else if constexpr (sequence<T> || std::is_array_v<T>) {
    return Subject::range;
  } else if constexpr (plain_integer<T> || std::is_floating_point_v<T>) {
    return Subject::number;
  } else {
    return Subject::value;
  }
}

/// Concludes the failure of a matcher: "assertion `actual matches expected` failed" (and
/// ": " and the note), "expected: " with the subject and `description`, "  actual: " and
/// `actual`, then `explanation`. Returns false.
bool mismatch(bool fatal, Subject subject, const std::string& description,
              const std::string& actual, const std::string& explanation, std::string_view note,
              SourceLocation where);

/// Appends "expected: " with the subject and `description`, "  actual: " and `actual`, each on
/// a line of its own, then `explanation`.
void append_expected(std::string& out, Subject subject, const std::string& description,
                     const std::string& actual, const std::string& explanation);

/// Appends the explanation of `matcher` for `value`, where it has one.
template <class M, class T>
void explain(std::string& out, const M& matcher, const T& value) {
  if constexpr (requires { matcher.explain(out, value); }) matcher.explain(out, value);
}

// Out of line, the text each matcher shows.
void describe_relation(std::string& out, RelationId relation, const std::string& value);
void describe_size(std::string& out, const std::string& size);
void describe_near(std::string& out, const std::string& target, const std::string& error);
void describe_ulps(std::string& out, const std::string& target);
void describe_elements(std::string& out, std::size_t count);
void describe_element(std::string& out, std::size_t index);
void explain_text_equality(std::string& out, TextArg expected, TextArg actual);
void explain_element(std::string& out, std::size_t index);
void explain_count(std::string& out, std::string_view what, std::size_t count);
bool ulps_equal(float left, float right) noexcept;
bool ulps_equal(double left, double right) noexcept;

enum class TextTest : unsigned char { contains, starts_with, ends_with };
bool text_test(TextTest test, TextArg value, std::string_view part) noexcept;
void describe_text_test(std::string& out, TextTest test, std::string_view part);

/// `value RELATION expected`, as the comparisons decide it.
template <class Relation, class V>
struct Compare {
  V expected;

  template <class T>
  requires relates<Relation, T, V>
  bool matches(const T& value) const { return relation_holds<Relation>(value, expected); }
  void describe(std::string& out) const { describe_relation(out, Relation::id, printed(expected)); }
  template <class T>
  void explain(std::string& out, const T& value) const {
    if constexpr (std::is_same_v<Relation, Equal> && texts<T, V>)
      explain_text_equality(out, text_arg(expected), text_arg(value));
  }
};

/// Makes `Compare<Relation, V>` of a value: `eq(5)` and the others.
template <class Relation>
struct Comparing {
  template <class V>
  Compare<Relation, std::decay_t<V>> operator()(V&& expected) const {
    return {std::forward<V>(expected)};
  }
};

template <class M>
constexpr bool is_equality = false;
template <class V>
constexpr bool is_equality<Compare<Equal, V>> = true;

/// A matcher as it is, any other value as `eq(value)`.
template <class M>
auto as_matcher(M&& value) {
  if constexpr (matcher<std::decay_t<M>>) {
    return std::decay_t<M>(std::forward<M>(value));
  } else {
    return Compare<Equal, std::decay_t<M>>{std::forward<M>(value)};
  }
}
template <class M>
using matcher_of = decltype(as_matcher(std::declval<M>()));

struct TextMatcher {
  TextTest test;
  std::string part;

  template <textual T>
  bool matches(const T& value) const {
    return text_test(test, textual_arg(value), part);
  }
  void describe(std::string& out) const { describe_text_test(out, test, part); }
};

template <class T>
std::size_t size_of(const T& value) {
  if constexpr (textual<T>) {
    return textual_arg(value).text.size();
  } else if constexpr (requires { value.size(); }) {
    return static_cast<std::size_t>(value.size());
  } else {
    std::size_t size = 0;
    for (auto at = std::begin(value); at != std::end(value); ++at) ++size;
    return size;
  }
}

/// Text that holds `needle`, or a range with an element that matches it.
template <class V>
struct Contains {
  V needle;

  template <class T>
  bool matches(const T& value) const {
    if constexpr (textual<T> && textual<V>) {
      const TextArg part = textual_arg(needle);
      return !part.null && text_test(TextTest::contains, textual_arg(value), part.text);
    } else {
      for (const auto& each : value) {
        if constexpr (matcher<V>) {
          if (needle.matches(each)) return true;
        } else {
          if (relation_holds<Equal>(each, needle)) return true;
        }
      }
      return false;
    }
  }
  void describe(std::string& out) const {
    if constexpr (matcher<V>) {
      out += "contains an element that ";
      needle.describe(out);
    } else {
      out += "contains ";
      print_to(out, needle);
    }
  }
};

template <class M>
struct Each {
  M element;

  template <class T>
  bool matches(const T& range) const {
    for (const auto& each : range)
      if (!element.matches(each)) return false;
    return true;
  }
  void describe(std::string& out) const {
    out += "has elements each of which ";
    element.describe(out);
  }
  template <class T>
  void explain(std::string& out, const T& range) const {
    std::size_t index = 0;
    for (const auto& each : range) {
      if (!element.matches(each)) return explain_element(out, index);
      ++index;
    }
  }
};

template <class... M>
struct ElementsAre {
  std::tuple<M...> elements;

  static constexpr std::size_t kCount = sizeof...(M);

  // The index of the first element that does not match: kCount when all do, kCount + 1 when
  // the counts differ.
  template <class T>
  std::size_t mismatch_at(const T& range) const {
    if (size_of(range) != kCount) return kCount + 1;
    auto at = std::begin(range);
    std::size_t index = 0;
    std::size_t bad = kCount;
    const auto one = [&](const auto& element) {
      if (bad == kCount && !element.matches(*at)) bad = index;
      ++at;
      ++index;
    };
    std::apply([&one](const auto&... element) { (one(element), ...); }, elements);
    return bad;
  }
  template <class T>
  bool matches(const T& range) const {
    return mismatch_at(range) == kCount;
  }
  void describe(std::string& out) const {
    describe_elements(out, kCount);
    std::size_t index = 0;
    std::apply(
        [&out, &index](const auto&... element) {
          ((describe_element(out, index++), element.describe(out)), ...);
        },
        elements);
  }
  template <class T>
  void explain(std::string& out, const T& range) const {
    const std::size_t at = mismatch_at(range);
    if (at > kCount) return explain_count(out, "elements", size_of(range));
    if (at < kCount) explain_element(out, at);
  }
};

template <class M>
struct SizeIs {
  M size;

  template <class T>
  bool matches(const T& value) const {
    return size.matches(size_of(value));
  }
  void describe(std::string& out) const {
    if constexpr (is_equality<M>) {
      describe_size(out, printed(size.expected));
    } else {
      out += "has a size that ";
      size.describe(out);
    }
  }
  template <class T>
  void explain(std::string& out, const T& value) const {
    explain_count(out, "size", size_of(value));
  }
};

struct IsEmpty {
  template <class T>
  bool matches(const T& value) const {
    if constexpr (textual<T>) {
      const TextArg text = textual_arg(value);
      return !text.null && text.text.empty();
    } else if constexpr (requires { value.empty(); }) {
      return value.empty();
    } else {
      return std::begin(value) == std::end(value);
    }
  }
  void describe(std::string& out) const { out += "is empty"; }
};

template <class N>
struct IsNear {
  N target;
  N error;

  template <real T>
  bool matches(const T& value) const {
    const N number = static_cast<N>(value);
    const N difference = number > target ? number - target : target - number;
    return number == target || difference <= error;
  }
  void describe(std::string& out) const { describe_near(out, printed(target), printed(error)); }
};

template <class N>
struct IsFloatEq {
  N target;

  template <real T>
  bool matches(const T& value) const {
    return ulps_equal(static_cast<N>(value), target);
  }
  void describe(std::string& out) const { describe_ulps(out, printed(target)); }
};

template <bool All, class A, class B>
struct Compound;

template <class M, bool All>
constexpr bool is_compound = false;
template <bool All, class A, class B>
constexpr bool is_compound<Compound<All, A, B>, All> = true;

/// Two matchers joined: both must match (`All`), or either.
template <bool All, class A, class B>
struct Compound {
  A first;
  B second;

  template <class T>
  bool matches(const T& value) const {
    if constexpr (All) {
      return first.matches(value) && second.matches(value);
    } else {
      return first.matches(value) || second.matches(value);
    }
  }
  void describe(std::string& out) const {
    describe_part(out, first);
    out += All ? " and " : " or ";
    describe_part(out, second);
  }
  // Why the first part that failed did, where both had to match.
  template <class T>
  void explain(std::string& out, const T& value) const {
    if constexpr (!All) return;
    if (!first.matches(value)) {
      detail::explain(out, first, value);
    } else {
      detail::explain(out, second, value);
    }
  }

 private:
  // A part in parentheses where it is a compound of the other kind.
  template <class M>
  static void describe_part(std::string& out, const M& part) {
    const bool other = is_compound<M, !All>;
    if (other) out += '(';
    part.describe(out);
    if (other) out += ')';
  }
};

template <class A, class B>
using Both = Compound<true, A, B>;
template <class A, class B>
using Either = Compound<false, A, B>;

template <class M>
struct Not {
  M negated;

  template <class T>
  bool matches(const T& value) const {
    return !negated.matches(value);
  }
  void describe(std::string& out) const {
    out += "is not one that ";
    const bool compound = is_compound<M, true> || is_compound<M, false>;
    if (compound) out += '(';
    negated.describe(out);
    if (compound) out += ')';
  }
};

template <matcher A, matcher B>
Both<A, B> operator&&(A first, B second) {
  return {std::move(first), std::move(second)};
}
template <matcher A, matcher B>
Either<A, B> operator||(A first, B second) {
  return {std::move(first), std::move(second)};
}
template <matcher M>
Not<M> operator!(M negated) {
  return {std::move(negated)};
}

/// `expect_that(value, matcher)`: true when `value` matches, else the failure concluded.
template <bool Fatal>
struct That {
  template <class T, matcher M>
  requires requires(const M& m, const T& value) {
    { m.matches(value) } -> std::convertible_to<bool>;
  }
  bool operator()(const T& value, const M& expected, Note note = {},
                  SourceLocation where = SourceLocation::current()) const {
    if (expected.matches(value)) return true;
    std::string description;
    expected.describe(description);
    std::string explanation;
    detail::explain(explanation, expected, value);
    return mismatch(Fatal, subject_of<T>(), description, printed(value), explanation, note.text(),
                    where);
  }
};

}  // namespace detail

}  // namespace vesk::checks::inline VESK_ABI
