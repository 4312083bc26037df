// What a crash costs a supervised run: 48 checks that return at once, and one in their midst
// that crashes (left out with `--skip crash`). The difference between the two runs is the cost
// of recovering: the re-runs of the checks in flight and a fresh test process for the rest.
#include <array>
#include <csignal>
#include <string_view>

#include <vesk/checks/registry.hpp>
#include <vesk/checks/runner.hpp>

namespace {

using vesk::checks::CheckEntry;
using vesk::checks::RunResult;

RunResult returns() {
  return RunResult::passed();
}

RunResult crashes() {
  std::raise(SIGSEGV);
  return RunResult::passed();
}

constexpr std::size_t kShort = 48;

constexpr auto kNames = [] {
  std::array<std::array<char, 9>, kShort> names{};
  for (std::size_t i = 0; i < kShort; ++i) {
    names[i] = {'s',
                'h',
                'o',
                'r',
                't',
                '_',
                static_cast<char>('0' + i / 10),
                static_cast<char>('0' + i % 10),
                '\0'};
  }
  return names;
}();

const auto kChecks = [] {
  std::array<CheckEntry, kShort + 1> checks{};
  for (std::size_t i = 0; i < kShort; ++i) {
    checks[i].name = std::string_view(kNames[i].data(), 8);
    checks[i].run = returns;
  }
  checks[kShort].name = "short_23_crash";  // sorts in the middle of the run
  checks[kShort].run = crashes;
  return checks;
}();

const auto kTable = [] {
  std::array<const CheckEntry*, kShort + 1> table{};
  for (std::size_t i = 0; i < kChecks.size(); ++i) table[i] = &kChecks[i];
  // In name order, as a registry is: the crash right after short_23.
  std::array<const CheckEntry*, kShort + 1> sorted{};
  std::size_t at = 0;
  for (std::size_t i = 0; i < kShort; ++i) {
    sorted[at++] = table[i];
    if (i == 23) sorted[at++] = table[kShort];
  }
  return sorted;
}();

}  // namespace

int main(int argc, char** argv) {
  return vesk::checks::run_main(kTable, argc, argv);
}
