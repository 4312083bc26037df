#pragma once
// The parse-check suite: 48 checks, each feeding one literal argument vector to the grammar.

#include <initializer_list>
#include <span>
#include <string_view>

#include <vesk/args/result.hpp>
#include <vesk/checks/location.hpp>
#include <vesk/checks/registry.hpp>
#include <vesk/cli/cli.hpp>

namespace vesk::suite {

/// A literal argument vector; element 0 is the program name.
using Argv = std::initializer_list<std::string_view>;

/// How a check body obtains its parse result. Checks run with `parse_vector`; only tests hand
/// a body something else, to see its failure messages.
using Parse = args::Result<cli::Cli> (*)(Argv);

/// Calls the root parse entry once on exactly `argv` and returns its result unchanged.
args::Result<cli::Cli> parse_vector(Argv argv);

/// A check's name, and where that name stands in its source file: taken from the literal
/// itself, so the registry's positions are right by construction.
struct CheckName {
  std::string_view text;
  std::string_view file;
  std::size_t line;
  std::size_t column;  ///< 1-based column of the name's first character

  // The compilers place a literal argument's position at its opening quote.
  consteval CheckName(const char* name,
                      checks::SourceLocation where = checks::SourceLocation::current())
      : text(name), file(where.file), line(where.line), column(where.column + 1) {}
};

/// One check as written: its name and its body.
struct Check {
  CheckName name;
  void (*body)(Parse parse);
};

/// The checks in the order they stand in the source.
std::span<const Check> checks_in_source_order();

/// The registry the runner receives: every check, sorted by name in byte order.
std::span<const checks::CheckEntry* const> check_registry();

}  // namespace vesk::suite
