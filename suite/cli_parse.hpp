#pragma once
// The parse-check suite: 48 checks, each feeding one literal argument vector to the grammar.

#include <initializer_list>
#include <span>
#include <string_view>

#include <vesk/args/result.hpp>
#include <vesk/checks/check.hpp>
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

/// One check as written: its name (which knows where it stands in the source, so the registry's
/// positions are right by construction) and its body.
struct Check {
  checks::CheckName name;
  void (*body)(Parse parse);
};

/// The checks in the order they stand in the source.
std::span<const Check> checks_in_source_order();

/// The registry the runner receives: every check, sorted by name in byte order.
std::span<const checks::CheckEntry* const> check_registry();

}  // namespace vesk::suite
