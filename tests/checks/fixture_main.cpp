// A suite made for the runner's tests: one check per way a check can end. The tests pick
// subsets with filters.

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vesk/checks/capture.hpp>
#include <vesk/checks/failure.hpp>
#include <vesk/checks/registry.hpp>
#include <vesk/checks/runner.hpp>

namespace {
// Set in a process a check forks, which exits while the run's memory is in use.
bool g_forked = false;
}  // namespace

// LeakSanitizer, in the sanitizer builds, would take the memory in use in a forked process that
// exits for leaks: it asks this first.
extern "C" int __lsan_is_turned_off() {
  return g_forked ? 1 : 0;
}

namespace {

using vesk::checks::CheckEntry;
using vesk::checks::CheckKind;
using vesk::checks::ExpectFailure;
using vesk::checks::fail;
using vesk::checks::output;
using vesk::checks::RunResult;
using vesk::checks::SourceLocation;

// Failure positions are spelled out so that reports do not depend on the compiler's columns.
constexpr SourceLocation kAt{"tests/x.cpp", 10, 5};

constexpr CheckEntry check(std::string_view name, std::size_t line, RunResult (*run)()) {
  CheckEntry e;
  e.name = name;
  e.source_path = "tests/x.cpp";
  e.start_line = line;
  e.start_col = 3;
  e.end_line = line;
  e.end_col = 3 + name.size();
  e.kind = CheckKind::integration;
  e.run = run;
  return e;
}

constexpr CheckEntry ignored(CheckEntry e, std::string_view message = {}) {
  e.ignore = true;
  if (!message.empty()) e.ignore_message = message;
  return e;
}

constexpr CheckEntry expecting(CheckEntry e, ExpectFailure::Mode mode,
                               std::string_view message = {}) {
  e.expect_failure = {mode, message};
  return e;
}

RunResult pass() {
  return RunResult::passed();
}
RunResult boom() {
  fail("boom", kAt);
}
RunResult runtime_error() {
  throw std::runtime_error("disk on fire");
}
RunResult throw_int() {
  throw 42;
}
RunResult returned() {
  return "returned failure text";
}
RunResult write_then_pass() {
  output() << "hello from a check\n";
  return RunResult::passed();
}
// Fails with more captured output than the test process's event ring holds at once.
RunResult write_megabytes_then_fail() {
  const std::string line(1023, 'x');
  for (int i = 0; i < 3 * 1024; ++i) output() << line << '\n';
  fail("wrote 3 MiB", kAt);
}
RunResult write_then_fail() {
  output() << "partial work\n";
  fail("gave up", kAt);
}
// Passes; where CHECKS_FIXTURE_PIDS names a file, adds the test process's id to it first, so
// that a test can count the processes a run took.
RunResult note_pid() {
  if (const char* path = std::getenv("CHECKS_FIXTURE_PIDS")) {
    const std::string line = std::to_string(::getpid()) + "\n";
    const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
      [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size());
      ::close(fd);
    }
  }
  return RunResult::passed();
}

RunResult nap() {
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return RunResult::passed();
}

// Ways to end the process from a check.
RunResult exit_zero() {
  std::exit(0);
}
RunResult exit_three() {
  std::exit(3);
}
RunResult quick_exit_zero() {
  std::quick_exit(0);
}
RunResult exit_from_helper() {
  std::thread([] { std::exit(0); }).join();
  return RunResult::passed();
}
RunResult underscore_exit() {
  std::_Exit(7);
}

RunResult underscore_exit_zero() {
  std::_Exit(0);
}

// Checks that end their process by a signal, as real faults do. A sanitizer's own handler
// would turn the crash into an exit of its own: the signal's default action is restored first.
#if defined(__clang__) || defined(__GNUC__)
__attribute__((no_sanitize("address", "undefined")))
#endif
RunResult
segfault() {
  std::signal(SIGSEGV, SIG_DFL);
  volatile int* nowhere = nullptr;
  *nowhere = 1;
  return RunResult::passed();
}
// Crashes the first time it runs where CHECKS_FIXTURE_MARKER names a file that does not exist
// yet (and makes it); passes after that, and without the variable.
#if defined(__clang__) || defined(__GNUC__)
__attribute__((no_sanitize("address", "undefined")))
#endif
RunResult
crashes_once() {
  const char* marker = std::getenv("CHECKS_FIXTURE_MARKER");
  if (marker == nullptr || ::access(marker, F_OK) == 0) return RunResult::passed();
  if (std::FILE* made = std::fopen(marker, "w")) std::fclose(made);
  std::signal(SIGSEGV, SIG_DFL);
  std::raise(SIGSEGV);
  return RunResult::passed();
}
// Fails the first time it runs where CHECKS_FIXTURE_MARKER names a file that does not exist
// yet (and makes it); passes after that, and without the variable.
RunResult fails_once() {
  const char* marker = std::getenv("CHECKS_FIXTURE_MARKER");
  if (marker == nullptr || ::access(marker, F_OK) == 0) return RunResult::passed();
  if (std::FILE* made = std::fopen(marker, "w")) std::fclose(made);
  output() << "first try\n";
  fail("failed the first time", kAt);
}
RunResult aborts() {
  std::abort();
}
RunResult hangs() {
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

// A process the check forks exits as it asks, unhindered by the runner.
RunResult fork_child_exits() {
  const pid_t child = ::fork();
  if (child == 0) {
    g_forked = true;
    std::exit(0);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) fail("fork or wait failed", kAt);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fail("the forked child ended with wait status " + std::to_string(status), kAt);
  }
  return RunResult::passed();
}

// `yes | head -c1`: once the reader is gone, `yes` dies of SIGPIPE, as it does outside.
RunResult yes_dies_of_sigpipe() {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) fail("pipe failed", kAt);
  const pid_t yes = ::fork();
  if (yes == 0) {
    ::dup2(pipe_ends[1], STDOUT_FILENO);
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
    ::execlp("yes", "yes", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipe_ends[1]);
  char byte = 0;
  const bool read_one = ::read(pipe_ends[0], &byte, 1) == 1;
  ::close(pipe_ends[0]);
  int status = 0;
  ::waitpid(yes, &status, 0);
  if (!read_one) fail("yes wrote nothing", kAt);
  if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGPIPE) {
    fail("yes ended with wait status " + std::to_string(status) + ", not by SIGPIPE", kAt);
  }
  return RunResult::passed();
}

// One check leaves the standard streams in a state of its own; the next must not see it.
RunResult dirty_streams() {
  std::cout << std::hex << std::uppercase << std::setfill('*') << std::setprecision(2);
  std::cerr.setstate(std::ios::badbit);
  std::clog.exceptions(std::ios::failbit);
  return RunResult::passed();
}
RunResult clean_streams() {
  constexpr auto kDefault = std::ios::skipws | std::ios::dec;
  if (std::cout.flags() != kDefault || std::cout.fill() != ' ' || std::cout.precision() != 6 ||
      std::cout.width() != 0) {
    fail("std::cout kept another check's formatting", kAt);
  }
  if (!std::cerr.good() || std::cerr.flags() != (kDefault | std::ios::unitbuf)) {
    fail("std::cerr kept another check's state", kAt);
  }
  if (std::clog.exceptions() != std::ios::goodbit)
    fail("std::clog kept another check's exceptions", kAt);
  std::cout << 255 << '\n';
  return RunResult::passed();
}

// Output that goes around the capture: C stdio and the descriptors themselves.
RunResult raw_output_then_fail() {
  std::printf("printf line\n");
  std::fflush(stdout);
  static constexpr char kLine[] = "raw write line\n";
  if (::write(STDERR_FILENO, kLine, sizeof kLine - 1) < 0) fail("write failed", kAt);
  fail("raw output written", kAt);
}

// The standard streams, written from a check's thread and from a thread it starts.
RunResult std_streams_then_fail() {
  std::cout << "to cout " << 42 << '\n';
  std::cerr << "to cerr\n";
  std::clog << "to clog" << std::endl;
  output() << "to output\n";
  fail("streams written", kAt);
}
RunResult std_cout_then_pass() {
  std::cout << "passing chatter" << std::endl;
  return RunResult::passed();
}
RunResult helper_thread_writes() {
  std::thread([] { std::cout << "from a helper thread\n" << std::flush; }).join();
  return RunResult::passed();
}

// Text no XML report may take as it is: markup, a CDATA end, control bytes, broken UTF-8,
// a carriage return and U+FFFF.
RunResult hostile_text() {
  output() << "<b>&amp;</b> ]]> \x01\x1b[31mred\x1b[0m \xff\xfe|\xef\xbf\xbf|\r|\n";
  fail("expected <x> & \"y\", got ]]>\x02", kAt);
}

constexpr CheckEntry not_run(CheckEntry e) {
  e.example_flags.no_run = true;
  return e;
}

using Mode = ExpectFailure::Mode;

constexpr CheckEntry kChecks[] = {
    check("a", 1, pass),
    check("b", 2, boom),
    check("error::runtime", 20, runtime_error),
    check("error::int", 21, throw_int),
    check("error::returned", 22, returned),
    check("output::then_pass", 30, write_then_pass),
    check("output::then_fail", 31, write_then_fail),
    ignored(check("ignored::plain", 40, boom)),
    ignored(check("ignored::reason", 41, pass), "needs network"),
    expecting(check("expect::aborts", 50, boom), Mode::yes),
    expecting(check("expect::returns", 51, pass), Mode::yes),
    expecting(check("expect::right_message", 52, boom), Mode::yes_with_message, "oo"),
    expecting(check("expect::wrong_message", 53, boom), Mode::yes_with_message, "zebra"),
    expecting(check("expect::int", 54, throw_int), Mode::yes_with_message, "42"),
    not_run(check("example::no_run", 70, boom)),
    check("nap::1", 60, nap),
    check("nap::2", 61, nap),
    check("nap::3", 62, nap),
    check("nap::4", 63, nap),
    check("exit::zero", 80, exit_zero),
    check("exit::three", 81, exit_three),
    check("exit::quick", 82, quick_exit_zero),
    check("exit::helper", 83, exit_from_helper),
    check("exit::underscore", 84, underscore_exit),
    check("output::std_streams", 32, std_streams_then_fail),
    check("output::std_cout_pass", 33, std_cout_then_pass),
    check("output::helper_thread", 34, helper_thread_writes),
    check("xml::<&>\"]]>\x01\xff", 90, hostile_text),
    check("exit::underscore_zero", 85, underscore_exit_zero),
    check("crash::segv", 100, segfault),
    check("crash::abort", 101, aborts),
    check("crash::once", 103, crashes_once),
    check("flaky::once", 104, fails_once),
    check("hang::forever", 102, hangs),
    check("process::fork_child_exits", 110, fork_child_exits),
    check("process::yes_dies_of_sigpipe", 111, yes_dies_of_sigpipe),
    check("stream::dirty", 120, dirty_streams),
    check("stream::clean", 121, clean_streams),
    check("output::raw", 35, raw_output_then_fail),
    check("big::output", 36, write_megabytes_then_fail),
    check("pid::01", 131, note_pid),
    check("pid::02", 132, note_pid),
    check("pid::03", 133, note_pid),
    check("pid::04", 134, note_pid),
    check("pid::05", 135, note_pid),
    check("pid::06", 136, note_pid),
    check("pid::07", 137, note_pid),
    check("pid::08", 138, note_pid),
    check("pid::09", 139, note_pid),
    check("pid::10", 140, note_pid),
    check("pid::11", 141, note_pid),
    check("pid::12", 142, note_pid),
    check("pid::13", 143, note_pid),
    check("pid::14", 144, note_pid),
    check("pid::15", 145, note_pid),
    check("pid::16", 146, note_pid),
    check("pid::17", 147, note_pid),
    check("pid::18", 148, note_pid),
    check("pid::19", 149, note_pid),
    check("pid::20", 150, note_pid),
    check("pid::21", 151, note_pid),
    check("pid::22", 152, note_pid),
    check("pid::23", 153, note_pid),
    check("pid::24", 154, note_pid),
};

constexpr auto kTable = [] {
  std::array<const CheckEntry*, std::size(kChecks)> table{};
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = &kChecks[i];
  return table;
}();

}  // namespace

int main(int argc, char** argv) {
  return vesk::checks::run_main(kTable, argc, argv);
}
