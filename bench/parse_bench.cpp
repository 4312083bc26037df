// Parse time and heap allocations of the project's parser beside a CLI11 peer, on the vectors of
// the parse checks, and the growth of the cost with the length of a vector. Compare the cases
// with one another within a run; absolute figures depend on the machine. bench/run turns the
// JSON output (--benchmark_format=json) into its table.
//
//   check_vectors/{project,cli11}   each iteration parses the 47 check vectors once
//   cli11/input_conversion          the peer's copy of the words into CLI11's input
//   refused/{unknown_command,missing_argument}/{project,cli11}   `vesk foobar`, `vesk setup`
//   build_command/{project,cli11}   the declaration alone
//   help/root/{project,cli11}       the declaration and the root's help
//   trailing_list/N                 `vesk live amend-signoff doyle w1 ... wN`
//   filters/N                       the runner's options with N filters
//   copy_words/N                    reference: N words copied into a vector of strings
//
// Counters: ns_per_vector and allocs_per_vector; ns_per_call and allocs_per_call for the
// declaration and the help; ns_per_word (ns_per_filter) and allocs_per_parse for the growth.
// Before anything runs, the peer must give the same record as the project for every check vector
// and one vector of each other command, and refuse what the project refuses; otherwise the
// program stops (bench/peer_agreement.cpp; test `bench.peer` holds the peer to it in CI).

#include <benchmark/benchmark.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include <vesk/args/help.hpp>
#include <vesk/checks/detail/options.hpp>
#include <vesk/cli/cli.hpp>
#include "check_vectors.hpp"
#ifdef VESK_BENCH_CLI11_PEER
#include "cli11_peer.hpp"
#include "peer_agreement.hpp"
#endif

namespace {

std::atomic<std::size_t> allocations{0};

}  // namespace

// Counts every heap allocation of the process, so a benchmark can report allocations per parse.
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using vesk::bench::Words;

const std::vector<Words>& check_words() {
  static const std::vector<Words> all = [] {
    std::vector<Words> words;
    for (const auto& vector : vesk::bench::check_vectors())
      words.emplace_back(vector.words.begin(), vector.words.end());
    return words;
  }();
  return all;
}

// A counter that reads as nanoseconds per item, with `items` items per iteration.
benchmark::Counter ns_per(double items) {
  return benchmark::Counter(
      items * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Allocations since `before`, per item, with `items` items per iteration.
benchmark::Counter allocs_per(const benchmark::State& state, std::size_t before, double items) {
  return benchmark::Counter(static_cast<double>(allocations.load() - before) /
                            (static_cast<double>(state.iterations()) * items));
}

// `parse(words)` once per vector of `vectors` in each iteration.
template <class Parse>
void parse_each(benchmark::State& state, const std::vector<Words>& vectors, Parse parse) {
  const std::size_t before = allocations.load();
  for (auto _ : state) {
    for (const Words& words : vectors) {
      auto result = parse(words);
      benchmark::DoNotOptimize(result);
    }
  }
  const auto n = static_cast<double>(vectors.size());
  state.counters["allocs_per_vector"] = allocs_per(state, before, n);
  state.counters["ns_per_vector"] = ns_per(n);
}

// `call()` once in each iteration.
template <class Call>
void each_call(benchmark::State& state, Call call) {
  const std::size_t before = allocations.load();
  for (auto _ : state) call();
  state.counters["allocs_per_call"] = allocs_per(state, before, 1);
  state.counters["ns_per_call"] = ns_per(1);
}

auto project_parse = [](const Words& words) { return vesk::cli::Cli::parse_args(words); };

void build_command_project(benchmark::State& state) {
  each_call(state, [] { benchmark::DoNotOptimize(vesk::cli::Cli::build_command()); });
}

void help_root_project(benchmark::State& state) {
  each_call(state, [] {
    auto help = vesk::args::render_help(vesk::cli::Cli::build_command(), "vesk");
    benchmark::DoNotOptimize(help);
  });
}

// `vesk live amend-signoff doyle w1 ... wN`: the cost per word of a long trailing list.
void trailing_list(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::vector<std::string> message = vesk::bench::numbered_words('w', n);
  const Words words = vesk::bench::trailing_list_vector(message);

  const auto parsed = vesk::cli::Cli::parse_args(words);
  const auto* amend = parsed && parsed->command
                          ? std::get_if<vesk::cli::Commands::Live>(&parsed->command->value)
                          : nullptr;
  const auto* record =
      amend ? std::get_if<vesk::cli::LiveCommands::AmendSignoff>(&amend->command.value) : nullptr;
  if (record == nullptr || record->message != message) {
    state.SkipWithError("the trailing list did not parse into its words");
    return;
  }

  const std::size_t before = allocations.load();
  for (auto _ : state) {
    auto result = vesk::cli::Cli::parse_args(words);
    benchmark::DoNotOptimize(result);
  }
  state.counters["allocs_per_parse"] = allocs_per(state, before, 1);
  state.counters["ns_per_word"] = ns_per(static_cast<double>(n));
}

// The least a parse of N words can do: copy them into a list of strings that grows as it
// goes. Its cost per word shows what the machine's caches and memory add at each N.
void copy_words(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::vector<std::string> storage = vesk::bench::numbered_words('w', n);
  const Words words(storage.begin(), storage.end());
  for (auto _ : state) {
    std::vector<std::string> copy;
    for (const std::string_view word : words) copy.emplace_back(word);
    benchmark::DoNotOptimize(copy);
  }
  state.counters["ns_per_word"] = ns_per(static_cast<double>(n));
}

// The runner's options with N filters: `cli_parse f1 ... fN`.
void filters(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::vector<std::string> names = vesk::bench::numbered_words('f', n);
  const Words words = vesk::bench::filters_vector(names);

  const auto parsed = vesk::checks::detail::parse_options(words);
  if (!parsed || parsed->filters != names) {
    state.SkipWithError("the filters did not parse");
    return;
  }

  const std::size_t before = allocations.load();
  for (auto _ : state) {
    auto result = vesk::checks::detail::parse_options(words);
    benchmark::DoNotOptimize(result);
  }
  state.counters["allocs_per_parse"] = allocs_per(state, before, 1);
  state.counters["ns_per_filter"] = ns_per(static_cast<double>(n));
}

#ifdef VESK_BENCH_CLI11_PEER
namespace peer = vesk::bench::cli11_peer;

auto peer_parse = [](const Words& words) { return peer::parse(words); };

void input_conversion(benchmark::State& state) {
  parse_each(state, check_words(), [](const Words& words) { return peer::cli11_input(words); });
}

void build_command_peer(benchmark::State& state) {
  each_call(state, peer::declare_only);
}

void help_root_peer(benchmark::State& state) {
  each_call(state, [] {
    auto help = peer::root_help();
    benchmark::DoNotOptimize(help);
  });
}

#endif

void register_benchmarks() {
  using benchmark::RegisterBenchmark;
  RegisterBenchmark("check_vectors/project", [](benchmark::State& state) {
    parse_each(state, check_words(), project_parse);
  });
#ifdef VESK_BENCH_CLI11_PEER
  RegisterBenchmark("check_vectors/cli11",
                    [](benchmark::State& state) { parse_each(state, check_words(), peer_parse); });
  RegisterBenchmark("cli11/input_conversion", input_conversion);
#endif
  for (const auto& [name, words] :
       {std::pair{"unknown_command", &vesk::bench::unknown_command()},
        std::pair{"missing_argument", &vesk::bench::missing_argument()}}) {
    const std::vector<Words> one = {*words};
    RegisterBenchmark((std::string("refused/") + name + "/project").c_str(),
                      [one](benchmark::State& state) { parse_each(state, one, project_parse); });
#ifdef VESK_BENCH_CLI11_PEER
    RegisterBenchmark((std::string("refused/") + name + "/cli11").c_str(),
                      [one](benchmark::State& state) { parse_each(state, one, peer_parse); });
#endif
  }
  RegisterBenchmark("build_command/project", build_command_project);
  RegisterBenchmark("help/root/project", help_root_project);
#ifdef VESK_BENCH_CLI11_PEER
  RegisterBenchmark("build_command/cli11", build_command_peer);
  RegisterBenchmark("help/root/cli11", help_root_peer);
#endif
  // The long vectors take tens of milliseconds each: a few iterations tell the cost per word.
  for (const std::int64_t n : {1'000, 10'000, 100'000, 1'000'000}) {
    RegisterBenchmark("trailing_list", trailing_list)->Arg(n)->MinTime(n >= 100'000 ? 0.3 : 0.2);
    RegisterBenchmark("filters", filters)->Arg(n)->MinTime(n >= 100'000 ? 0.3 : 0.2);
    RegisterBenchmark("copy_words", copy_words)->Arg(n)->MinTime(n >= 100'000 ? 0.3 : 0.2);
  }
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Freed memory stays in the process and large blocks come from the heap too: left to
  // itself, malloc maps large blocks afresh and hands memory back to the kernel after some
  // iterations and not others, and the long vectors would measure page faults, not the parse.
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
#endif
#ifdef VESK_BENCH_CLI11_PEER
  const std::vector<std::string> disagreements = vesk::bench::cli11_peer::disagreements();
  for (const std::string& what : disagreements)
    std::fprintf(stderr, "parse_bench: the CLI11 peer disagrees: %s\n", what.c_str());
  if (!disagreements.empty()) return 1;
#else
  std::fputs("parse_bench: built without the CLI11 peer (Debian: libcli11-dev)\n", stderr);
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  register_benchmarks();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
