/*
 * Errors start with one text serving as both reason and message. Rendering for a command then
 * builds a new error whose message adds a prefix, usage and a help hint, while kind and reason
 * carry over. The kind alone decides the exit code and whether rendering changes anything.
 */
#include "args/error.hpp"

#include "args/help.hpp"
#include "text/escape.hpp"

namespace vesk::args {

std::string_view to_string(ErrorKind kind) noexcept {
  switch (kind) {
    case ErrorKind::help_on_missing_arguments:
      return "help_on_missing_arguments";
    case ErrorKind::help_shown:
      return "help_shown";
    case ErrorKind::version_shown:
      return "version_shown";
    case ErrorKind::invalid_subcommand:
      return "invalid_subcommand";
    case ErrorKind::unknown_argument:
      return "unknown_argument";
    case ErrorKind::missing_required_argument:
      return "missing_required_argument";
    case ErrorKind::missing_subcommand:
      return "missing_subcommand";
    case ErrorKind::argument_conflict:
      return "argument_conflict";
    case ErrorKind::value_validation:
      return "value_validation";
    case ErrorKind::too_many_values:
      return "too_many_values";
    case ErrorKind::missing_value:
      return "missing_value";
    case ErrorKind::invalid_utf8:
      return "invalid_utf8";
    case ErrorKind::repeated_argument:
      return "repeated_argument";
  }
  // Reached by values without a case; the probe fuzz target counts kinds up from 0 until this
  // name, so a gap would cut its list short.
  return "unknown";
}

Error Error::make(ErrorKind kind, std::string message) {
  std::string reason = message;
  return Error(kind, std::move(reason), std::move(message));
}

bool Error::is_informational() const noexcept {
  return kind_ == ErrorKind::help_shown || kind_ == ErrorKind::version_shown;
}

int Error::exit_code() const noexcept {
  // Help shown for missing arguments is not informational, so it exits with 2.
  return is_informational() ? 0 : 2;
}

Error Error::rendered(const Command& command, std::string_view path) const {
  if (is_informational() || kind_ == ErrorKind::help_on_missing_arguments) return *this;
  // Built from the reason, not the message, so rendering twice doesn't stack prefixes or usage.
  std::string message = "error: ";
  message += reason_;
  message += "\n\n";
  message += render_usage(command, path);
  message += "\n\nFor more information, try '--help'.\n";
  return Error(kind_, reason_, std::move(message));
}

std::string Error::debug_string() const {
  std::string out = "Error { kind: ";
  out += to_string(kind_);
  out += ", message: ";
  // Quoting escapes the message's line feeds, keeping the output on one line.
  text::append_quoted(out, message_);
  out += " }";
  return out;
}

}  // namespace vesk::args
