// Checks that end each way CTest must tell apart, and names that no shell or CMake script
// quotes by accident.

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>

#include <unistd.h>

#include <vesk/checks/checks.hpp>

namespace {

using vesk::checks::CheckEntry;
using vesk::checks::RunResult;

constexpr CheckEntry check(std::string_view name, RunResult (*run)(),
                           std::string_view ignore_message = {}) {
  CheckEntry e;
  e.name = name;
  e.source_path = "suite.cpp";
  e.kind = vesk::checks::CheckKind::unit;
  e.run = run;
  if (!ignore_message.empty()) {
    e.ignore = true;
    e.ignore_message = ignore_message;
  }
  return e;
}

RunResult passes() {
  return RunResult::passed();
}
RunResult fails() {
  vesk::checks::fail("two and two make five");
}
// Fails the first time it runs where FIXTURE_MARKER names a file that does not exist yet (and
// makes it); passes after that.
RunResult flaky() {
  const char* marker = std::getenv("FIXTURE_MARKER");
  if (marker == nullptr) vesk::checks::fail("FIXTURE_MARKER is not set");
  if (::access(marker, F_OK) == 0) return RunResult::passed();
  if (std::FILE* made = std::fopen(marker, "w")) std::fclose(made);
  vesk::checks::fail("first run");
}
RunResult hangs() {
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

#ifdef FIXTURE_RENAMED
constexpr std::string_view kRenamed = "renamed::new";
#else
constexpr std::string_view kRenamed = "renamed::old";
#endif

constexpr std::array kChecks{
    check("math::adds", passes),
    check("math::fails", fails),
    check("slow::network", fails, "needs network"),
    check("slow::[odd] ;name\\ $x", fails, "ignored too"),
    check("flaky::first_run_fails", flaky),
    check("hang::forever", hangs),
    check(kRenamed, passes),
    check("names::a;b $HOME ${HOME} @HOME@ \"q\" 'q' \\ \\; [x] ]=] ]==] [=[ #", passes),
    check("names::unmatched ] [", passes),
    check("-names::dash", passes),
    check("\nnames::newline\nand tab\t\x01", passes),
};

constexpr auto kTable = [] {
  std::array<const CheckEntry*, kChecks.size()> table{};
  for (std::size_t i = 0; i < kChecks.size(); ++i) table[i] = &kChecks[i];
  return table;
}();

}  // namespace

int main(int argc, char** argv) {
  return vesk::checks::run_main(kTable, argc, argv);
}
