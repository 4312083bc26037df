#pragma once
// Parse errors: a kind with a stable name, and the message a user reads.

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk::args {

class Command;

/// Every way a parse can end without matches. Help and version requests are kinds of their
/// own: they are not the user's mistake, and their message is the text to show.
enum class ErrorKind : std::uint8_t {
  help_on_missing_arguments,  ///< nothing followed a command that shows help then
  help_shown,                 ///< `-h`, `--help` or the `help` subcommand
  version_shown,              ///< `-V` or `--version`
  invalid_subcommand,         ///< a word naming no subcommand where one was expected
  unknown_argument,           ///< an option or a word the command does not declare
  missing_required_argument,  ///< a required argument (or required group) was not given
  missing_subcommand,         ///< a subcommand is required and none was given
  argument_conflict,          ///< two arguments that exclude each other were both given
  value_validation,           ///< a value that does not convert to the argument's kind
  too_many_values,            ///< a value given to a flag (`--all=x`)
  missing_value,              ///< a value option with nothing after it
  invalid_utf8,               ///< a text value that is not valid UTF-8
  repeated_argument,          ///< a single-value argument given more than once
};

/// The stable snake_case name of a kind ("missing_required_argument").
std::string_view to_string(ErrorKind kind) noexcept;

/// A parse error. Its message is complete and ready to print: for help and version the text
/// itself, otherwise `error: ...`, the usage of the command concerned and a pointer to
/// `--help`. Made from a kind and a bare message (`make`), it stays bare until `rendered`
/// against a command.
class Error {
 public:
  /// An error whose message is `message` as given, not yet placed in the usual layout.
  static Error make(ErrorKind kind, std::string message);

  ErrorKind kind() const noexcept { return kind_; }
  /// The full message (or the bare one, before rendering).
  const std::string& message() const noexcept { return message_; }
  /// The message without layout: for `error: X` errors, X.
  const std::string& reason() const noexcept { return reason_; }
  /// 0 for help and version (the user asked for them), 2 for every mistake.
  int exit_code() const noexcept;
  /// True for help and version, whose message belongs on standard output.
  bool is_informational() const noexcept;

  /// This error laid out against `command`, whose usage line it shows; `path` is how the
  /// command is invoked ("vesk", "vesk live"). Help and version messages are kept as they are.
  Error rendered(const Command& command, std::string_view path) const;

  /// One line for diagnostics: `Error { kind: unknown_argument, message: "error: ..." }`.
  std::string debug_string() const;

 private:
  Error(ErrorKind kind, std::string reason, std::string message)
      : kind_(kind), reason_(std::move(reason)), message_(std::move(message)) {}

  ErrorKind kind_;
  std::string reason_;
  std::string message_;
};

}  // namespace vesk::args
