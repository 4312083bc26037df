// `vesk` as a dry run: parses its command line with the real grammar and prints the record
// it would act on, one line, instead of acting. Help and version go to standard output with
// status 0; refusals to standard error with status 2. On a terminal, help and errors are laid
// out to its width and styled.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <vesk/cli/cli.hpp>
#include <vesk/cli/render.hpp>
#include "output.hpp"

int main(int argc, char** argv) {
  vesk::tools::report_closed_pipes();
  const std::vector<std::string_view> args(argv, argv + argc);
  const auto cli = vesk::cli::Cli::parse_args(args);
  if (!cli) return vesk::tools::show(cli.error(), "vesk");
  // A parse always yields a command; "no command" would only show a broken grammar.
  const std::string line = (cli->command ? vesk::cli::render(*cli->command) : "no command") + "\n";
  return vesk::tools::put(stdout, line) ? 0 : vesk::tools::write_failed("vesk");
}
