// Instructions per parse under callgrind: each check vector parsed REPEATS times with collection
// on, its counts dumped under the check's name; then the refused vector `vesk setup` (dumped as
// refused/missing_argument) and the declaration alone (build_command). Run as
//   valgrind --tool=callgrind --collect-atstart=no bench/count [--peer] [REPEATS]
// and read the totals of each dump (bench/run does). `--peer` counts the CLI11 peer instead of
// the project's parser. `--growth` counts one parse each of the long vectors instead:
// `vesk live amend-signoff doyle w1 ... wN` (trailing_list/N) and the runner's options with N
// filters (filters/N), N from 1,000 to 1,000,000. `bench/count --vectors` prints the check
// vectors, one JSON array of strings per line: the input vesk-probe reads.

#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <vesk/checks/detail/json.hpp>
#include <vesk/checks/detail/options.hpp>
#include <vesk/cli/cli.hpp>
#include "check_vectors.hpp"
#ifdef VESK_BENCH_CLI11_PEER
#include "cli11_peer.hpp"
#endif

namespace {

using vesk::bench::Words;

// Keeps the compiler from dropping a result nobody reads.
template <class T>
void keep(const T& value) {
  asm volatile("" : : "r"(&value) : "memory");
}

// Runs `body` `repeats` times with collection on and dumps the counts as `name`.
template <class Body>
void measure(const char* name, int repeats, Body body) {
  CALLGRIND_ZERO_STATS;
  CALLGRIND_TOGGLE_COLLECT;
  for (int i = 0; i < repeats; ++i) body();
  CALLGRIND_TOGGLE_COLLECT;
  CALLGRIND_DUMP_STATS_AT(name);
}

// `parse(words)` says whether the vector was accepted; `declare()` builds a declaration alone.
template <class Parse, class Declare>
int count(int repeats, Parse parse, Declare declare) {
  bool agreed = true;
  auto expect = [&](const std::string& name, const Words& words, bool accepted) {
    measure(name.c_str(), repeats, [&] {
      if (parse(words) != accepted) agreed = false;
    });
    if (!agreed)
      std::fprintf(stderr, "count: %s did not parse as its check expects\n", name.c_str());
    return agreed;
  };
  for (const auto& vector : vesk::bench::check_vectors()) {
    const Words words(vector.words.begin(), vector.words.end());
    if (!expect(vector.check, words, vector.check != "reject_unknown_subcommand")) return 1;
  }
  if (!expect("refused/missing_argument", vesk::bench::missing_argument(), false)) return 1;
  measure("build_command", repeats, declare);
  return 0;
}

int count_growth() {
  for (const std::size_t n : {1'000, 10'000, 100'000, 1'000'000}) {
    std::vector<std::string> storage = vesk::bench::numbered_words('w', n);
    const Words words = vesk::bench::trailing_list_vector(storage);
    bool parsed = false;
    measure(("trailing_list/" + std::to_string(n)).c_str(), 1,
            [&] { parsed = vesk::cli::Cli::parse_args(words).has_value(); });

    for (std::size_t i = 0; i < n; ++i) storage[i][0] = 'f';
    const Words options = vesk::bench::filters_vector(storage);
    bool read = false;
    measure(("filters/" + std::to_string(n)).c_str(), 1,
            [&] { read = vesk::checks::detail::parse_options(options).has_value(); });
    if (!parsed || !read) {
      std::fprintf(stderr, "count: a vector of %zu words did not parse\n", n);
      return 1;
    }
  }
  return 0;
}

int print_vectors() {
  std::string out;
  for (const auto& vector : vesk::bench::check_vectors()) {
    out += '[';
    for (std::size_t i = 0; i < vector.words.size(); ++i) {
      if (i > 0) out += ',';
      vesk::checks::detail::append_json_string(out, vector.words[i]);
    }
    out += "]\n";
  }
  return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "--vectors") return print_vectors();
  if (!args.empty() && args[0] == "--growth") return count_growth();
  const bool peer = !args.empty() && args[0] == "--peer";
  if (peer) args.erase(args.begin());
  const int repeats = args.empty() ? 100 : std::atoi(std::string(args[0]).c_str());
  if (repeats < 1) {
    std::fputs("usage: count [--peer] [REPEATS] | count --growth | count --vectors\n", stderr);
    return 2;
  }

  if (!peer) {
    return count(
        repeats, [](const Words& words) { return vesk::cli::Cli::parse_args(words).has_value(); },
        [] { keep(vesk::cli::Cli::build_command()); });
  }
#ifdef VESK_BENCH_CLI11_PEER
  return count(
      repeats,
      [](const Words& words) { return vesk::bench::cli11_peer::parse(words).command.has_value(); },
      [] { vesk::bench::cli11_peer::declare_only(); });
#else
  std::fputs("count: built without the CLI11 peer (Debian: libcli11-dev; configure again)\n",
             stderr);
  return 2;
#endif
}
