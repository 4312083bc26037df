// Parse throughput and heap allocations per parse. Compare the cases with one another within a
// run; absolute figures depend on the machine.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string_view>
#include <vector>

#include "cli/cli.hpp"
#include "cli/render.hpp"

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

using Argv = std::vector<std::string_view>;

const std::vector<std::pair<const char*, Argv>> cases = {
    {"send", {"vesk", "send", "target", "from"}},
    {"poll_all_flags",
     {"vesk", "poll", "myid", "listen", "--setup", "--live", "--psyche", "--timeout", "600"}},
    {"live_start", {"vesk", "live", "start", "waffle", "--period", "600", "--pulse-psyche"}},
    {"amend_signoff", {"vesk", "live", "amend-signoff", "doyle", "extra", "work", "done"}},
    {"echo_commune",
     {"vesk", "_echo-commune", "--force", "uuid", "self", "psyche", "--forward-to-self"}},
    {"unknown_command", {"vesk", "foobar"}},
    {"missing_argument", {"vesk", "setup"}},
    {"help", {"vesk", "--help"}},
};

void parse(benchmark::State& state, const Argv& argv) {
  std::size_t before = allocations.load();
  std::size_t parses = 0;
  for (auto _ : state) {
    auto result = vesk::cli::Cli::parse_args(argv);
    benchmark::DoNotOptimize(result);
    ++parses;
  }
  state.counters["allocs_per_parse"] = benchmark::Counter(
      static_cast<double>(allocations.load() - before) / static_cast<double>(parses));
  state.SetItemsProcessed(static_cast<std::int64_t>(parses));
}

void build_command(benchmark::State& state) {
  std::size_t before = allocations.load();
  for (auto _ : state) benchmark::DoNotOptimize(vesk::cli::Cli::build_command());
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations.load() - before),
                                                benchmark::Counter::kAvgIterations);
}

void render(benchmark::State& state) {
  const auto cli = vesk::cli::Cli::parse_args(cases[1].second);
  for (auto _ : state) benchmark::DoNotOptimize(vesk::cli::render(*cli->command));
}

const bool registered = [] {
  for (const auto& [name, argv] : cases)
    benchmark::RegisterBenchmark((std::string("parse/") + name).c_str(), parse, argv);
  benchmark::RegisterBenchmark("build_command", build_command);
  benchmark::RegisterBenchmark("render/poll", render);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
