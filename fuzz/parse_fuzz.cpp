// libFuzzer target: the input, split at NUL bytes, is an argument vector. Every vector must
// give a record or an error with a kind and a message, never a crash or a hang.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "args/error.hpp"
#include "cli/cli.hpp"
#include "cli/render.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> argv = {"vesk"};
  for (std::size_t start = 0; start <= input.size();) {
    const std::size_t nul = input.find('\0', start);
    const std::size_t end = nul == std::string_view::npos ? input.size() : nul;
    argv.push_back(input.substr(start, end - start));
    start = end + 1;
  }
  const auto result = vesk::cli::Cli::parse_args(argv);
  if (result) {
    if (result->command) (void)vesk::cli::render(*result->command);
  } else if (result.error().message().empty() ||
             vesk::args::to_string(result.error().kind()) == "unknown") {
    __builtin_trap();
  }
  return 0;
}
