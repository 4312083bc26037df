/*
 * Builds the messages of failed assertions, decides comparisons of texts and concludes failures.
 * `compare_texts` is the path for texts: `text_relation_holds` decides, then both sides are
 * printed into a `comparison_message`, a diff may follow, and `conclude` aborts or records. The
 * message builders take sides that are already printed, so comparisons of other types share them
 * and `conclude`.
 */
#include <vesk/checks/expect.hpp>

#include <vesk/checks/detail/diff.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

namespace {

// Indexed by the value of a `RelationId`, so the order here must stay that of its enumerators.
constexpr std::string_view kOperators[] = {"==", "!=", "<", "<=", ">", ">="};

void print_text_arg(std::string& out, TextArg text) {
  if (text.null) {
    out += "nullptr";
  } else {
    print_text(out, text.text);
  }
}

}  // namespace

std::string truth_message(std::string_view text) {
  std::string message = "assertion failed";
  if (!text.empty()) {
    message += ": ";
    message += text;
  }
  return message;
}

std::string assertion_failed(std::string_view assertion, std::string_view note) {
  std::string message = "assertion `";
  message += assertion;
  message += "` failed";
  if (!note.empty()) {
    message += ": ";
    message += note;
  }
  return message;
}

std::string comparison_message(std::string_view op, std::string_view note, const std::string& left,
                               const std::string& right) {
  std::string message = assertion_failed("left " + std::string(op) + " right", note);
  message += "\n  left: " + left + "\n right: " + right;
  return message;
}

void conclude(bool fatal, std::string message, SourceLocation where) {
  // `fail` never returns, so `message` is moved from only once.
  if (fatal) fail(std::move(message), where);
  add_failure(std::move(message), where);
}

bool text_relation_holds(RelationId relation, TextArg left, TextArg right) noexcept {
  // A null side carries an empty text, so without this branch it would equal "". Two nulls satisfy
  // ==, <= and >=; null against "" satisfies only !=.
  if (left.null || right.null) {
    const bool same = left.null && right.null;
    switch (relation) {
      case RelationId::equal:
      case RelationId::less_equal:
      case RelationId::greater_equal:
        return same;
      case RelationId::not_equal:
        return !same;
      case RelationId::less:
      case RelationId::greater:
        return false;
    }
  }
  // The sign alone matters: "abc" against "abd" is negative, so <, <= and != hold.
  const int order = left.text.compare(right.text);
  switch (relation) {
    case RelationId::equal:
      return order == 0;
    case RelationId::not_equal:
      return order != 0;
    case RelationId::less:
      return order < 0;
    case RelationId::less_equal:
      return order <= 0;
    case RelationId::greater:
      return order > 0;
    case RelationId::greater_equal:
      return order >= 0;
  }
  // Reached only by a value that is none of the enumerators.
  return false;
}

bool compare_texts(RelationId relation, bool fatal, TextArg left, TextArg right,
                   std::string_view note, SourceLocation where) {
  if (text_relation_holds(relation, left, right)) return true;
  std::string shown_left;
  std::string shown_right;
  print_text_arg(shown_left, left);
  print_text_arg(shown_right, right);
  std::string message = comparison_message(kOperators[static_cast<std::size_t>(relation)], note,
                                           shown_left, shown_right);
  // Appended before `conclude`, which takes the message away.
  if (relation == RelationId::equal) append_text_diff(message, left, right, "left", "right");
  conclude(fatal, std::move(message), where);
  return false;
}

void append_text_diff(std::string& message, TextArg left, TextArg right, std::string_view left_name,
                      std::string_view right_name) {
  if (left.null || right.null) return;
  // One side of several lines is enough for a diff.
  if (!spans_lines(left.text) && !spans_lines(right.text)) return;
  const std::string diff = unified_diff(left.text, right.text, left_name, right_name);
  if (diff.empty()) return;
  message += '\n';
  message += diff;
}

}  // namespace vesk::checks::inline VESK_ABI::detail
