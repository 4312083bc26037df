// A program of another project that parses with the vesk grammar: its arguments are the words
// after the program name.

#include <cstdio>
#include <string_view>
#include <vector>

#include <vesk/args/args.hpp>
#include <vesk/cli/cli.hpp>
#include <vesk/cli/grammar/top_level.hpp>
#include <vesk/cli/render.hpp>

// The declarations are installed: a program can attach the commands to a tree of its own.
static_assert(vesk::cli::Commands::add_commands(vesk::args::Command("tool")).subcommands().size() ==
              29);

int main(int argc, char** argv) {
  std::vector<std::string_view> words{"vesk"};
  words.insert(words.end(), argv + 1, argv + argc);
  const auto cli = vesk::cli::Cli::parse_args(words);
  if (!cli) {
    std::fputs(cli.error().message().c_str(), stderr);
    return 2;
  }
  std::printf("%s\n", vesk::cli::render(*cli->command).c_str());
  return 0;
}
