#pragma once
// The parsing entry of records: an argument vector straight into the record a root schema
// describes (`parse_record<Root>`), or the typed error laid out against its command.

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <vesk/abi.hpp>
#include <vesk/args/command.hpp>
#include <vesk/args/convert.hpp>
#include <vesk/args/declare.hpp>
#include <vesk/args/detail/schema_rows.hpp>
#include <vesk/args/environment.hpp>
#include <vesk/args/matches.hpp>
#include <vesk/args/parse.hpp>
#include <vesk/args/result.hpp>

namespace vesk::args::inline VESK_ABI {

/// Parses `argv` into the record `Root` describes: match against its command, convert the
/// matches, and lay a conversion error out against a fresh declaration of the root. With
/// `env`, the arguments that fall back on environment variables read them (see `parse`).
template <const auto& Root>
Result<typename detail::schema_t<Root>::record_type> parse_record(
    std::span<const std::string_view> argv, const Environment& env = {}) {
  const Command root = declare<Root>();
  Result<Matches> matches = env.is_none() ? parse(root, argv) : parse(root, argv, env);
  if (!matches) return std::move(matches).error();
  auto record = convert<Root>(*matches);
  if (!record) {
    const std::string_view program =
        argv.empty() ? root.name() : program_name(argv[0], root.name());
    return std::move(record).error().at(declare<Root>(), std::string(program));
  }
  return record;
}

}  // namespace vesk::args::inline VESK_ABI
