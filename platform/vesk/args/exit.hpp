#pragma once
// Parsing for `main`: the matches or the record, or the process ends as a command-line
// program's does: help and version on standard output with status 0, a refusal on standard
// error with status 2, each laid out by the terminal policy.
//
//   int main(int argc, char** argv) {
//     const Notes notes = args::parse_record_or_exit<kNotes>(argc, argv,
//     args::Environment(environ));
//     ...
//   }

#include <cstdio>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include <vesk/abi.hpp>
#include <vesk/args/command.hpp>
#include <vesk/args/environment.hpp>
#include <vesk/args/error.hpp>
#include <vesk/args/matches.hpp>
#include <vesk/args/parse.hpp>
#include <vesk/args/record.hpp>
#include <vesk/args/terminal.hpp>

namespace vesk::args::inline VESK_ABI {

/// How a process that is not to go on ends.
struct ExitPolicy {
  /// The status after a refusal, and after help shown for want of arguments.
  int error_status = 2;
  /// Colour, as a `--color` option would choose it.
  ColorChoice color = ColorChoice::automatic;
  std::FILE* out = stdout;  ///< help and version
  std::FILE* err = stderr;  ///< refusals
};

/// Prints `error` where it belongs (`Error::print`) and gives the status to end with: 0 after
/// help or version, `policy.error_status` otherwise; 1 when help or version could not be
/// written, which is said on `policy.err` ("PROGRAM: writing to standard output failed: ...").
int exit_status(const Error& error, std::string_view program, const ExitPolicy& policy = {});

/// Prints `error` as `exit_status` does and ends the process with that status.
[[noreturn]] void exit_with(const Error& error, std::string_view program,
                            const ExitPolicy& policy = {});

/// The matches of `argv` against `root`, or the end of the process (see `exit_with`).
Matches parse_or_exit(const Command& root, std::span<const std::string_view> argv,
                      const Environment& env = {}, const ExitPolicy& policy = {});
Matches parse_or_exit(const Command& root, int argc, const char* const* argv,
                      const Environment& env = {}, const ExitPolicy& policy = {});

/// The record `Root` describes, from `argv`, or the end of the process (see `exit_with`).
template <const auto& Root>
typename detail::schema_t<Root>::record_type parse_record_or_exit(
    std::span<const std::string_view> argv, const Environment& env = {},
    const ExitPolicy& policy = {}) {
  auto record = parse_record<Root>(argv, env);
  if (!record) {
    const std::string_view name = declare<Root>().name();
    exit_with(record.error(), argv.empty() ? name : program_name(argv[0], name), policy);
  }
  return std::move(*record);
}

template <const auto& Root>
typename detail::schema_t<Root>::record_type parse_record_or_exit(int argc, const char* const* argv,
                                                                  const Environment& env = {},
                                                                  const ExitPolicy& policy = {}) {
  const std::vector<std::string_view> words(argv, argv + (argc > 0 ? argc : 0));
  return parse_record_or_exit<Root>(words, env, policy);
}

}  // namespace vesk::args::inline VESK_ABI
