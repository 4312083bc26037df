// A suite written as users write one: names and bodies in a table, positions and failure
// locations filled in by the compiler. The tests run it as a process and find the lines marked
// `// at: WORD` in this file.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <vesk/checks/checks.hpp>

namespace {

using namespace vesk::checks;

// What the checks check: the number of words in a text.
std::size_t count_words(std::string_view text) {
  std::size_t words = 0;
  bool in_word = false;
  for (const char c : text) {
    const bool space = c == ' ';
    if (!space && !in_word) ++words;
    in_word = !space;
  }
  return words;
}

struct Row {
  std::string_view text;
  std::size_t words;
};

// Two rows are wrong on purpose: both must be reported.
constexpr Row kRows[] = {
    {"", 0}, {"one", 1}, {"two words", 3}, {" spaced  out ", 2}, {"a-b", 2},
};

constexpr Check checks[] = {
    {"table_of_cases",
     [] {
       for (const Row& row : kRows)
         expect_eq(count_words(row.text), row.words, row.text);  // at: row
     }},
    {"require_stops_the_check",
     [] {
       expect_eq(count_words("a b"), 3u);                       // at: first
       expect(count_words("") == 1, "count_words(\"\") == 1");  // at: second
       require_ne(count_words("x"), 1u);                        // at: require
       output() << "not reached\n";
       expect(false, "not reached either");
     }},
    {"one_failed_expectation",
     [] {
       expect_lt(count_words("a b c"), 2, "three is too many");  // at: one
     }},
    {"every_expectation_holds",
     [] {
       expect_eq(count_words("a b"), 2);
       expect_ne(std::optional<int>(1), std::nullopt);
       expect_le(-1, 0u);
       expect_ge(std::string("b"), "a");
       expect_gt(2.5, 2);
       expect(count_words("") == 0, "empty");
       require_eq(std::vector<int>{1, 2}, std::vector<int>{1, 2});
     }},
    {"fails_as_expected",
     [] {
       expect_eq(1, 1);
       expect_eq(count_words("x y"), 5u);
     },
     {.expect_failure = {ExpectFailure::Mode::yes_with_message, "right: 5"}}},
    {"slow_and_left_out",
     [] {},
     {.kind = CheckKind::integration, .ignore = true, .ignore_message = "needs the network"}},
};

}  // namespace

int main(int argc, char** argv) {
  return run_main(registry_of<checks>, argc, argv);
}
