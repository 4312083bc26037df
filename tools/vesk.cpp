// `vesk` as a dry run: parses its command line with the real grammar and prints the record
// it would act on, one line, instead of acting. Help and version go to standard output with
// status 0; refusals to standard error with status 2. On a terminal, help and errors are laid
// out to its width and styled.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <vesk/args/terminal.hpp>
#include <vesk/cli/cli.hpp>
#include <vesk/cli/render.hpp>
#include "output.hpp"

int main(int argc, char** argv) {
  vesk::tools::report_closed_pipes();
  const std::vector<std::string_view> args(argv, argv + argc);
  const auto cli = vesk::cli::Cli::parse_args(args);
  if (!cli) {
    const auto& error = cli.error();
    std::FILE* stream = error.is_informational() ? stdout : stderr;
    const std::string message = error.message(vesk::args::terminal_style(fileno(stream)));
    if (!vesk::tools::put(stream, message) && stream == stdout)
      return vesk::tools::write_failed("vesk");
    return error.exit_code();
  }
  // A parse always yields a command; "no command" would only show a broken grammar.
  const std::string line = (cli->command ? vesk::cli::render(*cli->command) : "no command") + "\n";
  return vesk::tools::put(stdout, line) ? 0 : vesk::tools::write_failed("vesk");
}
