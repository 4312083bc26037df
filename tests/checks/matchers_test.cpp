// Matchers: which values each takes, and the sentence each failure reads as.

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include <vesk/checks/matchers.hpp>
#include "messages.hpp"

namespace {

namespace checks = vesk::checks;
using checks_test::expect_messages;
using Case = checks_test::MessageCase;

TEST(Matchers, WhatEachTakes) {
  using namespace checks;
  // Passing `abc.c_str()` to `eq("abc")` compares two different addresses with equal characters,
  // so the row holds only if text is compared by content.
  const std::string abc = "abc";
  // The 5 in the middle gives `contains(gt(4))` exactly one element to find, and the three
  // elements meet `size_is(lt(4))`.
  const std::vector<int> numbers = {1, 5, 3};
  const int array[] = {2, 4};
  // A null pointer typed as text. The last row expects both text matchers to refuse it, and so
  // their negations to hold.
  const char* const null = nullptr;
  // The assertions run while this table is being filled, before the loop reads `held`. Some rows
  // sit on a boundary: `near(2, 1)` takes 3, whose distance is exactly the tolerance, and `each`
  // holds for an empty vector because no element contradicts it. The sum 0.1 + 0.2 is not the same
  // double as 0.3 but lies well within 1e-9 of it.
  const struct {
    const char* name;
    bool held;
  } cases[] = {
      {"eq on text by content", expect_that(abc.c_str(), eq("abc"))},
      {"eq by value", expect_that(-1, eq(-1LL)) && expect_that(2u, ne(-2))},
      {"orderings", expect_that(3, gt(2) && ge(3) && lt(4) && le(3))},
      {"substring", expect_that(abc, contains("bc"))},
      {"element", expect_that(numbers, contains(5))},
      {"element that matches", expect_that(numbers, contains(gt(4)))},
      {"element of text", expect_that(std::set<std::string>{"a", "b"}, contains("b"))},
      {"character", expect_that(abc, contains('c'))},
      {"prefix and suffix",
       expect_that(std::string_view("abc"), starts_with("ab") && ends_with(""))},
      {"each", expect_that(numbers, each(gt(0))) && expect_that(std::vector<int>(), each(0))},
      {"each of an array", expect_that(array, each(is_not(3)))},
      {"elements", expect_that(numbers, elements_are(1, gt(4), 3))},
      {"no elements", expect_that(std::vector<int>(), elements_are())},
      {"any of", expect_that(5, any_of(1, 5, 9))},
      {"all of", expect_that(abc, all_of(starts_with("a"), contains("b"), size_is(3)))},
      {"negation", expect_that(abc, !contains("x"))},
      {"empty",
       expect_that(std::string(), is_empty()) && expect_that(std::map<int, int>(), is_empty())},
      {"size", expect_that(numbers, size_is(lt(4)))},
      {"near", expect_that(0.1 + 0.2, near(0.3, 1e-9)) && expect_that(3, near(2, 1))},
      {"ULPs", expect_that(0.1f + 0.2f, float_eq(0.3f))},
      {"an optional's value", expect_that(std::optional<int>(2), eq(std::optional<int>(2)))},
      {"null is no text", expect_that(null, is_not(is_empty()) && is_not(starts_with("")))},
  };
  for (const auto& c : cases) EXPECT_TRUE(c.held) << c.name;
}

// The noun in each sentence follows the type of the actual value: text, number, range, or plain
// "value" for an optional. The matchers supply the rest, so one matcher reads properly after
// different nouns, as `size_is` does for a range and for a text.
TEST(Matchers, EachFailureReadsAsASentence) {
  using namespace checks;
  // The lambdas capture nothing because `MessageCase` holds a plain function pointer. They are
  // stored here and run later, one at a time, by `expect_messages`.
  const Case cases[] = {
      {"both text tests",
       [] { expect_that(std::string("abc"), starts_with("ab") && ends_with("yz")); },
       "assertion `actual matches expected` failed\n"
       "expected: a text that starts with \"ab\" and ends with \"yz\"\n  actual: \"abc\""},
      {"a number", [] { require_that(7, gt(1) && lt(5), "speed"); },
       "assertion `actual matches expected` failed: speed\n"
       "expected: a number that is greater than 1 and is less than 5\n  actual: 7"},
      {"orderings", [] { expect_that(7, any_of(le(1), ge(9), ne(7))); },
       "assertion `actual matches expected` failed\n"
       "expected: a number that is at most 1 or is at least 9 or is not equal to 7\n  actual: 7"},
      {"mixed compounds are grouped",
       [] {
         // Both halves fail for "b": it is neither "a" nor "c", and it does contain "b" with size
         // 1, which the negation forbids. Parentheses appear in the message because an "or" and a
         // negated "and" are nested in an outer "and".
         expect_that(std::string("b"), (eq("a") || eq("c")) && !(contains("b") && size_is(1)));
       },
       "assertion `actual matches expected` failed\n"
       "expected: a text that (is equal to \"a\" or is equal to \"c\") and is not one that "
       "(contains \"b\" and has size 1)\n  actual: \"b\""},
      {"an element",
       [] {
         // A plain value reads as "contains 3", while a matcher, as in the next row, reads as
         // "contains an element that ...".
         expect_that(std::vector<int>{1, 2}, contains(3));
       },
       "assertion `actual matches expected` failed\n"
       "expected: a range that contains 3\n  actual: [1, 2]"},
      {"an element that matches",
       [] { expect_that(std::vector<std::string>{"ab"}, contains(starts_with("b"))); },
       "assertion `actual matches expected` failed\n"
       "expected: a range that contains an element that starts with \"b\"\n  actual: [\"ab\"]"},
      {"each",
       [] {
         // Of 1, 5 and 3 only the 5 is not less than 4, so the extra line names index 1, counted
         // from zero.
         expect_that(std::vector<int>{1, 5, 3}, each(lt(4)));
       },
       "assertion `actual matches expected` failed\n"
       "expected: a range that has elements each of which is less than 4\n  actual: [1, 5, 3]\n"
       "   which: element [1] does not match"},
      {"elements, one wrong",
       [] {
         // The first element matches and the second does not, since 2 is not greater than 2. The
         // message lists what each position expects, then names the position that failed.
         expect_that(std::array<int, 2>{1, 2}, elements_are(1, gt(2)));
       },
       "assertion `actual matches expected` failed\n"
       "expected: a range that has 2 elements: [0] is equal to 1, [1] is greater than 2\n"
       "  actual: [1, 2]\n   which: element [1] does not match"},
      {"elements, too many",
       [] {
         // With the wrong number of elements the extra line gives the actual count instead of a
         // position, although element [0] matches here.
         expect_that(std::vector<int>{1, 2}, elements_are(1));
       },
       "assertion `actual matches expected` failed\n"
       "expected: a range that has 1 element: [0] is equal to 1\n  actual: [1, 2]\n"
       "   which: has 2 elements"},
      {"no elements", [] { expect_that(std::vector<int>{4}, elements_are()); },
       "assertion `actual matches expected` failed\n"
       "expected: a range that has no elements\n  actual: [4]\n   which: has 1 element"},
      {"empty", [] { expect_that(std::string("x"), is_empty()); },
       "assertion `actual matches expected` failed\n"
       "expected: a text that is empty\n  actual: \"x\""},
      {"size", [] { expect_that(std::vector<int>{1}, size_is(2) || size_is(ge(5))); },
       "assertion `actual matches expected` failed\n"
       "expected: a range that has size 2 or has a size that is at least 5\n  actual: [1]"},
      {"size, explained", [] { expect_that(std::string("abc"), starts_with("a") && size_is(2)); },
       "assertion `actual matches expected` failed\n"
       "expected: a text that starts with \"a\" and has size 2\n  actual: \"abc\"\n"
       "   which: has size 3"},
      {"near", [] { expect_that(0.5, near(0.25, 0.125)); },
       "assertion `actual matches expected` failed\n"
       "expected: a number that is within 0.125 of 0.25\n  actual: 0.5"},
      {"ULPs", [] { expect_that(0.1 + 0.2, float_eq(0.31)); },
       "assertion `actual matches expected` failed\n"
       "expected: a number that is within 4 ULPs of 0.31\n  actual: 0.30000000000000004"},
      {"a value", [] { expect_that(std::optional<int>(), eq(std::optional<int>(1))); },
       "assertion `actual matches expected` failed\n"
       "expected: a value that is equal to Some(1)\n  actual: None"},
      {"null is no text", [] { expect_that(static_cast<const char*>(nullptr), eq("")); },
       "assertion `actual matches expected` failed\n"
       "expected: a text that is equal to \"\"\n  actual: nullptr"},
      {"equal texts of several lines get a diff",
       [] { expect_that(std::string("a\nb\nc"), eq("a\nB\nc")); },
       "assertion `actual matches expected` failed\n"
       "expected: a text that is equal to \"a\\nB\\nc\"\n  actual: \"a\\nb\\nc\"\n"
       "--- expected\n+++ actual\n@@ -1,3 +1,3 @@\n a\n-B\n+b\n c\n"
       "\\ No newline at end of file"},
  };
  // `failure_of` returns an empty string for an assertion that holds. Each row here expects some
  // text, so an assertion that wrongly holds fails its row too.
  expect_messages(cases);
}

// A matcher written by a user joins the others.
struct IsEven {
  // The test against 0 works for negative numbers as well: -3 % 2 is -1, so -3 is odd, and -4 % 2
  // is 0.
  bool matches(int value) const { return value % 2 == 0; }
  // Appends, because `out` may already hold the start of the sentence. The phrase begins with a
  // verb and has no full stop, so that it fits after "a number that" and can be joined to others
  // with "and".
  void describe(std::string& out) const { out += "is even"; }
};

TEST(Matchers, AUsersOwnMatcherComposes) {
  using namespace checks;
  // `each` applies the matcher to the elements, so a matcher for `int` works on a vector without
  // knowing about ranges.
  EXPECT_TRUE(expect_that(std::vector<int>{2, 4}, each(IsEven{})));
  // Only `IsEven` fails for 3, since 3 is greater than 1, yet the sentence still describes the
  // whole compound.
  const Case cases[] = {
      {"own", [] { expect_that(3, all_of(IsEven{}, gt(1))); },
       "assertion `actual matches expected` failed\n"
       "expected: a number that is even and is greater than 1\n  actual: 3"},
  };
  expect_messages(cases);
}

}  // namespace
