#pragma once
// The case frame every check follows: unwrap the parse, take the command, select the expected
// variant, then assert field by field. Each step that fails aborts the check with one message,
// located at the check's own line.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include <vesk/args/result.hpp>
#include <vesk/checks/expect.hpp>
#include <vesk/checks/failure.hpp>
#include <vesk/cli/cli.hpp>
#include <vesk/cli/render.hpp>

namespace vesk::suite {

/// An expected optional value that is present.
inline std::optional<std::string> some(const char* text) {
  return std::string(text);
}
constexpr std::optional<std::uint64_t> some(std::uint64_t number) {
  return number;
}
/// An expected optional value that is absent.
inline constexpr std::nullopt_t none = std::nullopt;

/// The record out of a parse result; a refusal aborts.
inline cli::Cli unwrap(args::Result<cli::Cli> result,
                       checks::SourceLocation where = checks::SourceLocation::current()) {
  if (!result)
    checks::fail("called `Result::unwrap()` on an `Err` value: " + result.error().debug_string(),
                 where);
  return std::move(result).value();
}

/// The command out of a record; an absent one aborts.
inline cli::Commands unwrap(std::optional<cli::Commands> command,
                            checks::SourceLocation where = checks::SourceLocation::current()) {
  if (!command) checks::fail("called `Option::unwrap()` on a `None` value", where);
  return std::move(*command);
}

template <class Record, class Variant>
constexpr bool is_alternative = false;
template <class Record, class... Records>
constexpr bool is_alternative<Record, std::variant<Records...>> =
    (std::is_same_v<Record, Records> || ...);

/// The record of variant `Record` inside `command`, a `live` subcommand looked up inside
/// `Live`; null when the command is anything else.
template <class Record>
const Record* find(const cli::Commands& command) {
  if constexpr (is_alternative<Record, cli::LiveCommands::Variant>) {
    const auto* live = std::get_if<cli::Commands::Live>(&command.value);
    return live == nullptr ? nullptr : std::get_if<Record>(&live->command.value);
  } else {
    return std::get_if<Record>(&command.value);
  }
}

struct AnyFields {
  constexpr bool operator()(const auto&) const { return true; }
};

/// Unwraps the parse and the command and selects `Record` (whose fields also satisfy
/// `fields`); any other command aborts with `prefix` and the command's rendering.
template <class Record, class Fields = AnyFields>
Record expect(args::Result<cli::Cli> result, std::string_view prefix, Fields fields = {},
              checks::SourceLocation where = checks::SourceLocation::current()) {
  const cli::Commands command = unwrap(unwrap(std::move(result), where).command, where);
  const Record* record = find<Record>(command);
  if (record == nullptr || !fields(*record))
    checks::fail(std::string(prefix) + cli::render(command), where);
  return *record;
}

/// True when `command` is `Record` (with fields satisfying `fields`).
template <class Record, class Fields = AnyFields>
bool holds(const cli::Commands& command, Fields fields = {}) {
  const Record* record = find<Record>(command);
  return record != nullptr && fields(*record);
}

/// Aborts with `assertion failed: CONDITION` unless `condition` holds.
inline void assert_that(bool condition, std::string_view text,
                        checks::SourceLocation where = checks::SourceLocation::current()) {
  checks::require(condition, text, where);
}

/// Aborts with exactly `message` unless `condition` holds.
inline void assert_or(bool condition, std::string_view message,
                      checks::SourceLocation where = checks::SourceLocation::current()) {
  if (!condition) checks::fail(std::string(message), where);
}

/// Aborts with both sides shown unless they are equal. The expected side takes the type of the
/// inspected one, so a braced list serves for a list.
template <class T>
void assert_eq(const T& left, const std::type_identity_t<T>& right,
               checks::SourceLocation where = checks::SourceLocation::current()) {
  checks::require_eq(left, right, {}, where);
}

}  // namespace vesk::suite
