/*
 * Builds parse errors from pieces and puts them into words only on request. A factory fixes the
 * kind and the form and stores the pieces that form's sentence uses; `at` then attaches the
 * command. `message` chooses between help, version and a laid-out refusal, `layout` wraps `reason`
 * with the usage, and `reason` switches on the form. Suggestions are worked out at rendering
 * because they need the attached command's names. The two functions at the end put an error into a
 * slot the caller holds.
 */
#include <vesk/args/error.hpp>

#include <cerrno>

#include <vesk/args/detail/error_slot.hpp>
#include <vesk/args/detail/paint.hpp>
#include <vesk/args/detail/suggest.hpp>
#include <vesk/args/help.hpp>
#include <vesk/args/view.hpp>
#include <vesk/text/escape.hpp>
#include <vesk/text/shown.hpp>

namespace vesk::args::inline VESK_ABI {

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
  // Reached only by a value outside the enumerators, as a cast can make. With no `default` above,
  // compilers can warn when a new kind has no case.
  return "unknown";
}

// Placed at its command at once: the help form has no text of its own, and without a context
// `message` returns an empty string.
Error Error::help_shown(const Command& command, std::string path) {
  return Error(ErrorKind::help_shown, Form::help).at(command, std::move(path));
}

// Shares the help form, so it shows the same text, but its kind isn't informational: the exit code
// is 2 and the text goes to the error stream.
Error Error::help_on_missing_arguments(const Command& command, std::string path) {
  return Error(ErrorKind::help_on_missing_arguments, Form::help).at(command, std::move(path));
}

// `program` is kept as the context's path, which the version form prints before the command's
// version, as in `vesk 1.2`.
Error Error::version_shown(const Command& command, std::string program) {
  return Error(ErrorKind::version_shown, Form::version).at(command, std::move(program));
}

// The word is stored as the subject, so `argument()` returns it while `value()` stays `nullopt`.
Error Error::unknown_argument(std::string word, bool value_tip, bool suggest) {
  Error e(ErrorKind::unknown_argument, Form::unknown_argument, std::move(word));
  e.value_tip_ = value_tip;
  e.suggest_ = suggest;
  return e;
}

// The empty subject selects the constructor that sets `has_value_`, so `value()` returns the word
// even when it is empty.
Error Error::invalid_subcommand(std::string word) {
  Error e(ErrorKind::invalid_subcommand, Form::invalid_subcommand, {}, std::move(word));
  e.suggest_ = true;
  return e;
}

Error Error::missing_required_argument(std::vector<std::string> arguments) {
  Error e(ErrorKind::missing_required_argument, Form::missing_required_argument);
  e.list_ = std::move(arguments);
  return e;
}

// Names `live` and `send` are listed as `live, send, help`. An empty list stays empty, and the
// message then leaves out its bracketed line.
Error Error::missing_subcommand(std::vector<std::string> names) {
  Error e(ErrorKind::missing_subcommand, Form::missing_subcommand);
  e.list_ = std::move(names);
  // Every command that requires a subcommand has subcommands, and so the help subcommand.
  if (!e.list_.empty()) e.list_.emplace_back("help");
  return e;
}

Error Error::argument_conflict(std::string argument, std::string other) {
  Error e(ErrorKind::argument_conflict, Form::argument_conflict, std::move(argument));
  e.detail_ = std::move(other);
  return e;
}

// The choices are copied into strings the error owns, but `variable` stays a view: its text must
// outlive the error.
Error Error::value_validation(std::string argument, std::string value, std::string expected,
                              std::string_view variable,
                              std::span<const std::string_view> choices) {
  Error e(ErrorKind::value_validation, Form::value_validation, std::move(argument),
          std::move(value));
  e.detail_ = std::move(expected);
  e.variable_ = variable;
  e.list_.assign(choices.begin(), choices.end());
  return e;
}

Error Error::missing_value(std::string argument) {
  return {ErrorKind::missing_value, Form::missing_value, std::move(argument)};
}

Error Error::too_many_values(std::string argument, std::string value) {
  return {ErrorKind::too_many_values, Form::too_many_values, std::move(argument), std::move(value)};
}

Error Error::invalid_utf8(std::string argument, std::string value, std::string_view variable) {
  Error e(ErrorKind::invalid_utf8, Form::invalid_utf8, std::move(argument), std::move(value));
  e.variable_ = variable;
  return e;
}

Error Error::repeated_argument(std::string argument) {
  return {ErrorKind::repeated_argument, Form::repeated_argument, std::move(argument)};
}

// Same kind as `missing_subcommand` but another form, so the sentence names no path and
// `choices()` is empty.
Error Error::missing_subcommand_from_matches() {
  return {ErrorKind::missing_subcommand, Form::missing_subcommand_from_matches};
}

Error Error::invalid_subcommand_from_matches(std::string name) {
  return {
      ErrorKind::invalid_subcommand, Form::invalid_subcommand_from_matches, {}, std::move(name)};
}

// The id must go into the list: for this form `reason` reads `list_[0]` without testing the size.
Error Error::missing_required_argument_from_matches(std::string id) {
  Error e(ErrorKind::missing_required_argument, Form::missing_required_argument_from_matches);
  e.list_.push_back(std::move(id));
  return e;
}

Error Error::custom(ErrorKind kind, std::string reason) {
  Error e(kind, Form::custom);
  e.detail_ = std::move(reason);
  return e;
}

// The new `Context` is complete before `emplace` drops the old one, so `command` may refer to the
// command this error already holds.
Error Error::at(const Command& command, std::string path) && {
  context_.emplace(Context{command, std::move(path)});
  return std::move(*this);
}

namespace {

// `--name` of the declared option nearest to `name` (help and version included); empty when
// none is near.
std::string similar_option(const Command& cmd, std::string_view name) {
  // Names are compared without their dashes, which would otherwise count towards the length that
  // sets the allowed edits. `colour` against `color` is one edit, and the shorter has five
  // characters, so one is allowed and the result is `--color`.
  detail::Nearest nearest(name);
  for (const Arg& a : arguments(cmd)) nearest.offer(a.long_name());
  return nearest.best().empty() ? std::string() : "--" + std::string(nearest.best());
}

// The visible subcommand nearest to `word`, the help subcommand included; never a hidden one
// or an alias. Empty when none is near.
std::string similar_subcommand(const Command& cmd, std::string_view word) {
  detail::Nearest nearest(word);
  for (const Command& sub : shown_subcommands(cmd)) nearest.offer(sub.name());
  return std::string(nearest.best());
}

// The start of a tip after the reason: `tip:` on a line of its own, set off by a blank line.
std::string tip(const Style& style) {
  std::string out = "\n\n  ";
  detail::paint(out, "tip:", detail::Paint::tip, style);
  out += ' ';
  return out;
}

// A word as messages quote it: `'word'`, or escaped when it could act on the terminal.
std::string quote(std::string_view word) {
  return text::shown_word(word);
}

}  // namespace

std::optional<std::string> Error::suggestion() const {
  if (!suggest_ || !context_) return std::nullopt;
  std::string similar;
  // A short option such as `-x` or a bare word gets no suggestion, even with `suggest_` set.
  // `substr(2)` drops the dashes that `similar_option` puts back.
  if (form_ == Form::unknown_argument && subject_.starts_with("--"))
    similar = similar_option(context_->command, std::string_view(subject_).substr(2));
  else if (form_ == Form::invalid_subcommand)
    similar = similar_subcommand(context_->command, value_);
  if (similar.empty()) return std::nullopt;
  return similar;
}

std::string Error::reason() const {
  return reason(Style{});
}

// All the wording of the parser's refusals.
std::string Error::reason(const Style& style) const {
  switch (form_) {
    case Form::help:
    case Form::version:
      // This can't loop: for these two forms `message` returns its text directly and doesn't go
      // through `layout`, which would call `reason` again.
      return message(style);
    case Form::unknown_argument: {
      // At most one tip follows. A near option wins, and the advice on passing the word after `--`
      // appears only when there is no suggestion.
      std::string text = "unexpected argument " + quote(subject_) + " found";
      if (const std::optional<std::string> similar = suggestion())
        text += tip(style) + "a similar argument exists: " + quote(*similar);
      else if (value_tip_)
        text += tip(style) + "to pass " + quote(subject_) + " as a value, use '-- " +
                text::shown_bare(subject_) + "'";
      return text;
    }
    case Form::invalid_subcommand: {
      std::string text = "unrecognized subcommand " + quote(value_);
      if (const std::optional<std::string> similar = suggestion())
        text += tip(style) + "a similar subcommand exists: " + quote(*similar);
      return text;
    }
    case Form::missing_required_argument: {
      std::string text = "the following required arguments were not provided:";
      for (const std::string& argument : list_) text += "\n  " + text::shown_bare(argument);
      return text;
    }
    case Form::missing_subcommand: {
      std::string text = quote(path()) + " requires a subcommand but one was not provided";
      if (!list_.empty()) {
        text += "\n  [subcommands: ";
        for (std::size_t i = 0; i < list_.size(); ++i)
          text += (i == 0 ? "" : ", ") + text::shown_bare(list_[i]);
        text += "]";
      }
      return text;
    }
    case Form::argument_conflict:
      return "the argument " + quote(subject_) + " cannot be used with " + quote(detail_);
    case Form::value_validation:
      // `detail_` goes in unquoted as a phrase: `invalid value 'x' for '--count <COUNT>': expected
      // a whole number from 0 to 9`.
      return "invalid value " + quote(value_) + " for " + quote(subject_) + ": expected " +
             detail_ + from_variable(style);
    case Form::missing_value:
      return "a value is required for " + quote(subject_) + " but none was supplied";
    case Form::too_many_values:
      return "unexpected value " + quote(value_) + " for " + quote(subject_) +
             " found; no more were expected";
    case Form::invalid_utf8:
      return "invalid UTF-8 was detected in the value " + quote(value_) + " for " +
             quote(subject_) + from_variable(style);
    case Form::repeated_argument:
      return "the argument " + quote(subject_) + " cannot be used multiple times";
    case Form::missing_subcommand_from_matches:
      return "a subcommand is required but one was not provided";
    case Form::invalid_subcommand_from_matches:
      return "the subcommand " + quote(value_) + " wasn't recognized";
    case Form::missing_required_argument_from_matches:
      return "the following required argument was not provided: " + text::shown_bare(list_[0]);
    case Form::custom:
      return detail_;
  }
  return detail_;
}

std::string Error::from_variable(const Style& style) const {
  // Returning an empty string lets the callers append the result without testing for a variable
  // themselves.
  if (variable_.empty()) return {};
  return tip(style) + "the value comes from the environment variable " + quote(variable_);
}

std::string Error::message(const Style& style) const {
  switch (form_) {
    case Form::help:
      // Without a command there is nothing to render. The text is then empty, and `print` adds no
      // line break to it.
      return context_ ? render_help(context_->command, context_->path, style) : std::string();
    case Form::version:
      return context_ ? text::shown_bare(context_->path) + " " +
                            std::string(context_->command.version()) + "\n"
                      : std::string();
    case Form::custom:
      // A text to show, like help, or a mistake in the caller's words.
      if (is_informational() || kind_ == ErrorKind::help_on_missing_arguments) return detail_;
      return layout(style);
    default:
      return layout(style);
  }
}

std::string Error::layout(const Style& style) const {
  std::string out;
  detail::paint(out, "error:", detail::Paint::error, style);
  out += ' ';
  out += reason(style);
  out += '\n';
  if (context_) {
    // The reason's line has already ended, so this second break makes the blank line before the
    // usage. An error that was never placed by `at` stops after its reason.
    out += '\n';
    out += render_usage(context_->command, context_->path, style);
    out += "\n\nFor more information, try '";
    detail::paint(out, "--help", detail::Paint::literal, style);
    out += "'.\n";
  }
  return out;
}

std::error_code Error::print(std::FILE* stream, const Style& style) const {
  if (stream == nullptr) return std::make_error_code(std::errc::bad_file_descriptor);
  std::string text = message(style);
  // The empty test must come first, since `back()` on an empty string is undefined.
  if (!text.empty() && text.back() != '\n') text += '\n';
  // Cleared so that a value left by some earlier call isn't reported as the cause of this failure.
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  // The flush is tested first so that it runs even after a short write; buffered output may fail
  // only here.
  if (std::fflush(stream) == 0 && written) return {};
  // `EIO` stands in when the library set no `errno`: a code of 0 would read as success.
  return {errno != 0 ? errno : EIO, std::generic_category()};
}

std::error_code Error::print(std::FILE* out, std::FILE* err, ColorChoice color) const {
  // The same stream is written to and used to choose the style, so redirecting one of the two
  // doesn't change how the other is laid out.
  std::FILE* stream = is_informational() ? out : err;
  return print(stream, terminal_style(stream, color));
}

std::string Error::debug_string() const {
  std::string out = "Error { kind: ";
  out += to_string(kind_);
  out += ", message: ";
  // Quotes the whole message, with its usage when the error has a command, not just the reason.
  text::append_quoted(out, message());
  out += " }";
  return out;
}

}  // namespace vesk::args::inline VESK_ABI

namespace vesk::args::inline VESK_ABI::detail {

// Replaces an error already in the slot, so the last one set is the one kept.
void set_error(ErrorSlot& slot, Error error) {
  slot = std::make_unique<Error>(std::move(error));
}

// Copies `id` into the error, so the viewed text need not outlive this call.
void set_missing_argument(ErrorSlot& slot, std::string_view id) {
  set_error(slot, Error::missing_required_argument_from_matches(std::string(id)));
}

}  // namespace vesk::args::inline VESK_ABI::detail
