/*
 * Puts together the messages of failed matchers and carries out the text tests. The describe
 * functions append what was expected, the explain functions append why the value fell short, and
 * mismatch() joins both with the actual value and passes the result to conclude(). They append to
 * the caller's string, so a description can be built from several calls in order.
 */
#include <vesk/checks/matchers.hpp>

#include <vesk/checks/detail/diff.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

namespace {

// The three tables are indexed by the numeric value of their enum, so their order must follow the
// enumerators and a new enumerator needs an entry here.
constexpr std::string_view kSubjects[] = {"a value", "a number", "a text", "a range", "a message"};

constexpr std::string_view kRelations[] = {
    "is equal to ", "is not equal to ", "is less than ",
    "is at most ",  "is greater than ", "is at least ",
};

constexpr std::string_view kTextTests[] = {"contains ", "starts with ", "ends with "};

}  // namespace

// The description has to start with a verb, as it follows "that": "expected: a number that is less
// than 3", then "actual: 5" on the next line. The explanation is added as it stands and so brings
// its own line break.
void append_expected(std::string& out, Subject subject, const std::string& description,
                     const std::string& actual, const std::string& explanation) {
  out += "\nexpected: ";
  out += kSubjects[static_cast<std::size_t>(subject)];
  out += " that " + description + "\n  actual: " + actual + explanation;
}

// The result is always false, so a caller can return it directly as the outcome of the assertion.
bool mismatch(bool fatal, Subject subject, const std::string& description,
              const std::string& actual, const std::string& explanation, std::string_view note,
              SourceLocation where) {
  std::string message = assertion_failed("actual matches expected", note);
  append_expected(message, subject, description, actual, explanation);
  conclude(fatal, std::move(message), where);
  return false;
}

void describe_relation(std::string& out, RelationId relation, const std::string& value) {
  out += kRelations[static_cast<std::size_t>(relation)];
  out += value;
}

void describe_size(std::string& out, const std::string& size) {
  out += "has size " + size;
}

void describe_near(std::string& out, const std::string& target, const std::string& error) {
  out += "is within " + error + " of " + target;
}

// The 4 is fixed wording, so it must be changed together with the tolerance the comparison uses.
void describe_ulps(std::string& out, const std::string& target) {
  out += "is within 4 ULPs of " + target;
}

void describe_elements(std::string& out, std::size_t count) {
  if (count == 0) {
    out += "has no elements";
  } else {
    out += "has " + std::to_string(count) + (count == 1 ? " element: " : " elements: ");
  }
}

// Called before each element's own description, after describe_elements(). Two elements read "has
// 2 elements: [0] is equal to 1, [1] is equal to 2".
void describe_element(std::string& out, std::size_t index) {
  if (index != 0) out += ", ";
  out += '[' + std::to_string(index) + "] ";
}

void explain_text_equality(std::string& out, TextArg expected, TextArg actual) {
  append_text_diff(out, expected, actual, "expected", "actual");
}

void explain_element(std::string& out, std::size_t index) {
  out += "\n   which: element [" + std::to_string(index) + "] does not match";
}

// Only the exact word "size" gives "has size 3"; with any other word the count is given in
// elements, as in "has 1 element".
void explain_count(std::string& out, std::string_view what, std::size_t count) {
  out += "\n   which: has ";
  if (what == "size") {
    out += "size " + std::to_string(count);
  } else {
    out += std::to_string(count) + (count == 1 ? " element" : " elements");
  }
}

// A null text passes no test, not even for an empty part, whereas a text that is not null passes
// all three with an empty part.
bool text_test(TextTest test, TextArg value, std::string_view part) noexcept {
  if (value.null) return false;
  switch (test) {
    case TextTest::contains:
      return value.text.find(part) != std::string_view::npos;
    case TextTest::starts_with:
      return value.text.starts_with(part);
    case TextTest::ends_with:
      return value.text.ends_with(part);
  }
  return false;
}

void describe_text_test(std::string& out, TextTest test, std::string_view part) {
  out += kTextTests[static_cast<std::size_t>(test)];
  print_text(out, part);
}

}  // namespace vesk::checks::inline VESK_ABI::detail
