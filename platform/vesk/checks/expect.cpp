#include <vesk/checks/expect.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

std::string truth_message(std::string_view text) {
  std::string message = "assertion failed";
  if (!text.empty()) {
    message += ": ";
    message += text;
  }
  return message;
}

std::string comparison_message(std::string_view op, std::string_view note, const std::string& left,
                               const std::string& right) {
  std::string message = "assertion `left ";
  message += op;
  message += " right` failed";
  if (!note.empty()) {
    message += ": ";
    message += note;
  }
  message += "\n  left: " + left + "\n right: " + right;
  return message;
}

void conclude(bool fatal, std::string message, SourceLocation where) {
  if (fatal) fail(std::move(message), where);
  add_failure(std::move(message), where);
}

}  // namespace vesk::checks::inline VESK_ABI::detail
