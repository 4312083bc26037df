#pragma once
// Parse errors: a kind with a stable name, the pieces that describe what went wrong, one
// renderer that turns them into the message a user reads, and one way to print it.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <vesk/abi.hpp>
#include <vesk/args/command.hpp>
#include <vesk/args/style.hpp>
#include <vesk/args/terminal.hpp>

namespace vesk::args::inline VESK_ABI {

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

/// A parse error. It keeps what went wrong as pieces (the argument as help shows it, the
/// value, what was expected, the command it was met at) and renders its message on request,
/// in one place. Arguments are named as help shows them (`--period <PERIOD>`, `<ID>`). The
/// user's words and the program's name are shown by `text::shown_word` and `text::shown_bare`,
/// so that no word reaches a terminal raw.
class Error {
 public:
  // Each factory is named after the kind it makes; where one kind has two sentences, the
  // second factory's name says where it is met.

  // Requests rather than mistakes: the message is the text to show.
  static Error help_shown(const Command& command, std::string path);
  static Error help_on_missing_arguments(const Command& command, std::string path);
  static Error version_shown(const Command& command, std::string program);

  // Refusals met while matching.
  /// Its message suggests the nearest option of the command it was met at, when `suggest` and
  /// one is near; else, with `value_tip`, says how to pass the word as a value.
  static Error unknown_argument(std::string word, bool value_tip = false, bool suggest = true);
  /// Its message suggests the nearest visible subcommand of the command it was met at.
  static Error invalid_subcommand(std::string word);
  static Error missing_required_argument(std::vector<std::string> arguments);
  /// `names`: the visible subcommands, for the message to list (the help subcommand after them).
  static Error missing_subcommand(std::vector<std::string> names);
  static Error argument_conflict(std::string argument, std::string other);
  /// `variable`: the environment variable the value came from, which the message then names;
  /// a view into the declaration, like the declaration's other texts. `choices`: the values a
  /// choice argument takes, kept for `choices()` (the message says `expected`).
  static Error value_validation(std::string argument, std::string value, std::string expected,
                                std::string_view variable = {},
                                std::span<const std::string_view> choices = {});
  static Error missing_value(std::string argument);
  /// A value given to an argument that takes none (`--all=x`).
  static Error too_many_values(std::string argument, std::string value);
  static Error invalid_utf8(std::string argument, std::string value,
                            std::string_view variable = {});
  static Error repeated_argument(std::string argument);

  // Refusals met while turning matches into records, which the parser's matches never cause.
  static Error missing_subcommand_from_matches();
  static Error invalid_subcommand_from_matches(std::string name);
  /// `id`: the argument's id.
  static Error missing_required_argument_from_matches(std::string id);

  /// Any kind, with a reason of the caller's own words.
  static Error custom(ErrorKind kind, std::string reason);

  /// The error as met at `command`, invoked as `path` ("vesk live"): its message shows that
  /// command's usage. Replaces any command it was met at before.
  Error at(const Command& command, std::string path) &&;

  ErrorKind kind() const noexcept { return kind_; }
  /// The message to show: for help and version the text itself; otherwise `error: `, the
  /// reason, and when the command is known its usage and a pointer to `--help`.
  std::string message(const Style& style = {}) const;
  /// What went wrong, in one sentence (and any tip): the message without its layout.
  std::string reason() const;
  std::string reason(const Style& style) const;
  /// The path of the command the error was met at; empty when unknown.
  std::string_view path() const noexcept { return context_ ? context_->path : std::string_view{}; }

  // What the error is about, for a program that wants the pieces rather than the message.
  // Absent pieces are empty (or `std::nullopt`); `custom` errors carry none.

  /// The argument concerned, as help shows it (`--count <COUNT>`, `<NAME>`), for a refused,
  /// missing, repeated or extra value and the first argument of a conflict; for an unknown
  /// argument the option as given (`--colour`, `-x`), or the word when it was no option.
  std::string_view argument() const noexcept { return subject_; }
  /// The other argument of a conflict (`--right` in "'--left' cannot be used with '--right'").
  std::string_view other_argument() const noexcept {
    return form_ == Form::argument_conflict ? std::string_view(detail_) : std::string_view{};
  }
  /// The required arguments that were not given, as help shows them (or by id when met while
  /// turning matches into records).
  std::span<const std::string> missing_arguments() const noexcept {
    return form_ == Form::missing_required_argument ||
                   form_ == Form::missing_required_argument_from_matches
               ? std::span<const std::string>(list_)
               : std::span<const std::string>{};
  }
  /// The value given: refused, not UTF-8, or given to an argument that takes none; for an
  /// invalid subcommand the word given where a subcommand was expected. It may be empty
  /// (`--count=`), hence the optional.
  std::optional<std::string_view> value() const noexcept {
    if (!has_value_) return std::nullopt;
    return value_;
  }
  /// What a value must be, in the message's words (`a whole number from 0 to 9`), for a value
  /// that does not read.
  std::string_view expected() const noexcept {
    return form_ == Form::value_validation ? std::string_view(detail_) : std::string_view{};
  }
  /// The valid choices: the values of a choice argument whose value was refused, or the
  /// subcommands a command that requires one offers (`help` last).
  std::span<const std::string> choices() const noexcept {
    return form_ == Form::value_validation || form_ == Form::missing_subcommand
               ? std::span<const std::string>(list_)
               : std::span<const std::string>{};
  }
  /// The environment variable a refused value came from.
  std::string_view variable() const noexcept { return variable_; }
  /// The option (`--color`) or subcommand the message suggests for an unknown argument or an
  /// invalid subcommand; known once the error is placed at its command (`at`).
  std::optional<std::string> suggestion() const;

  /// 0 for help and version (the user asked for them), 2 for every mistake.
  int exit_code() const noexcept { return is_informational() ? 0 : 2; }
  /// True for help and version, whose message belongs on standard output.
  bool is_informational() const noexcept {
    return kind_ == ErrorKind::help_shown || kind_ == ErrorKind::version_shown;
  }

  /// Writes the message to `stream` laid out as `style` says, ending in a line break, and
  /// flushes it. Returns the reason a write failed (an errno value), none when all was written.
  std::error_code print(std::FILE* stream, const Style& style) const;
  /// Writes the message where it belongs, help and version to `out` and refusals to `err`,
  /// laid out for that stream by the terminal policy (`terminal_style`, with `color`).
  std::error_code print(std::FILE* out = stdout, std::FILE* err = stderr,
                        ColorChoice color = ColorChoice::automatic) const;

  /// One line for diagnostics: `Error { kind: unknown_argument, message: "error: ..." }`.
  std::string debug_string() const;

 private:
  // Which sentence the pieces make: one per factory.
  enum class Form : std::uint8_t {
    help,
    version,
    unknown_argument,
    invalid_subcommand,
    missing_required_argument,
    missing_subcommand,
    argument_conflict,
    value_validation,
    missing_value,
    too_many_values,
    invalid_utf8,
    repeated_argument,
    missing_subcommand_from_matches,
    invalid_subcommand_from_matches,
    missing_required_argument_from_matches,
    custom,
  };

  struct Context {
    Command command;
    std::string path;
  };

  Error(ErrorKind kind, Form form) noexcept : kind_(kind), form_(form) {}
  Error(ErrorKind kind, Form form, std::string subject) noexcept
      : kind_(kind), form_(form), subject_(std::move(subject)) {}
  Error(ErrorKind kind, Form form, std::string subject, std::string value) noexcept
      : kind_(kind),
        form_(form),
        has_value_(true),
        subject_(std::move(subject)),
        value_(std::move(value)) {}

  std::string layout(const Style& style) const;
  // A tip naming the environment variable a value came from; empty when it came from none.
  std::string from_variable(const Style& style) const;

  ErrorKind kind_;
  Form form_;
  bool value_tip_ = false;
  bool suggest_ = false;
  bool has_value_ = false;
  std::string subject_;            // the argument concerned, or the unknown word
  std::string value_;              // the value given, or the word where a subcommand was expected
  std::string detail_;             // what was expected, the other argument, or the reason itself
  std::vector<std::string> list_;  // the missing arguments, or the valid choices
  std::string_view variable_;      // the environment variable the value came from
  std::optional<Context> context_;
};

}  // namespace vesk::args::inline VESK_ABI
