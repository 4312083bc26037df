// `vesk` as a dry run: parses its command line with the real grammar and prints the record
// it would act on, one line, instead of acting. Help and version go to standard output;
// refusals to standard error with exit status 2.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.hpp"
#include "cli/render.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv, argv + argc);
  const auto cli = vesk::cli::Cli::parse_args(args);
  if (!cli) {
    const auto& error = cli.error();
    std::fputs(error.message().c_str(), error.is_informational() ? stdout : stderr);
    return error.exit_code();
  }
  const std::string line = cli->command ? vesk::cli::render(*cli->command) : "no command";
  std::printf("%s\n", line.c_str());
  return std::fflush(stdout) == 0 ? 0 : 1;
}
