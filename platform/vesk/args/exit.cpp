/*
 * Ends the process when a parse fails. The argc/argv overload of parse_or_exit builds views and
 * calls the span one, which hands a failure to exit_with; that exits with the status exit_status
 * returns after printing.
 */
#include <vesk/args/exit.hpp>

#include <cstdlib>
#include <cstring>
#include <string>

#include <vesk/text/shown.hpp>

namespace vesk::args::inline VESK_ABI {

int exit_status(const Error& error, std::string_view program, const ExitPolicy& policy) {
  const std::error_code failed = error.print(policy.out, policy.err, policy.color);
  // A refusal keeps its status even when printing it failed; the write result matters only for
  // help and version.
  if (!error.is_informational()) return policy.error_status;
  if (!failed) return 0;
  if (policy.err != nullptr) {
    const std::string line = text::shown_bare(program) + ": writing to standard output failed: " +
                             std::strerror(failed.value()) + "\n";
    std::fwrite(line.data(), 1, line.size(), policy.err);
    std::fflush(policy.err);
  }
  return 1;
}

void exit_with(const Error& error, std::string_view program, const ExitPolicy& policy) {
  std::exit(exit_status(error, program, policy));
}

Matches parse_or_exit(const Command& root, std::span<const std::string_view> argv,
                      const Environment& env, const ExitPolicy& policy) {
  Result<Matches> matches = parse(root, argv, env);
  if (!matches)
    exit_with(matches.error(), argv.empty() ? root.name() : program_name(argv[0], root.name()),
              policy);
  return std::move(*matches);
}

Matches parse_or_exit(const Command& root, int argc, const char* const* argv,
                      const Environment& env, const ExitPolicy& policy) {
  // A negative argc gives an empty range. The views borrow argv's strings, so the returned matches
  // stay usable after words is destroyed.
  const std::vector<std::string_view> words(argv, argv + (argc > 0 ? argc : 0));
  return parse_or_exit(root, words, env, policy);
}

}  // namespace vesk::args::inline VESK_ABI
