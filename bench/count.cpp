// Instructions per parse under callgrind: each check vector parsed REPEATS times with collection
// on, its counts dumped under its own name. Run as
//   valgrind --tool=callgrind --collect-atstart=no bench/count [REPEATS]
// and read the totals of each dump (bench/run does).

#include <valgrind/callgrind.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "check_vectors.hpp"
#include "cli/cli.hpp"

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::atoi(argv[1]) : 100;
  for (const auto& vector : vesk::bench::check_vectors()) {
    const std::vector<std::string_view> words(vector.words.begin(), vector.words.end());
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    for (int i = 0; i < repeats; ++i) {
      const auto result = vesk::cli::Cli::parse_args(words);
      if (result.has_value() != (vector.check != "reject_unknown_subcommand")) return 1;
    }
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT(vector.check.c_str());
  }
  return 0;
}
