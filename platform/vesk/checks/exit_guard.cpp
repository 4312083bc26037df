#include <vesk/checks/detail/exit_guard.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <unistd.h>

#include <vesk/checks/detail/descriptors.hpp>
#include <vesk/checks/runner.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

namespace {

std::atomic<int> g_guards{0};            // guards alive: a run is between its start and its summary
std::atomic<int> g_err_fd{-1};           // where the newest guard reports
std::atomic<ExitNote*> g_note{nullptr};  // where the newest guard records the exit
std::atomic<pid_t> g_owner{0};           // the process the guards belong to
thread_local const CheckEntry* t_check = nullptr;

// Runs inside `exit` or `quick_exit`, on the thread that called it. Stdio is left alone: the
// report flushes after every event, and another thread may hold a stream's lock right now.
void end_run(ExitNote::How how_code, std::string_view how) noexcept {
  // A process forked by a check inherits the handlers, not the run: it exits as it asks.
  if (g_guards.load() == 0 || ::getpid() != g_owner.load()) return;
  if (ExitNote* note = g_note.load()) {
    note->by_check.store(t_check != nullptr ? 1 : 0);
    note->how.store(how_code);
  }
  const int fd = g_err_fd.load();
  if (fd >= 0) {
    // A fixed buffer: nothing here may fail, whatever state the process is in.
    char text[512];
    int n = 0;
    if (t_check != nullptr) {
      n = std::snprintf(text, sizeof text,
                        "error: test %.*s called %.*s before the test run finished\n",
                        static_cast<int>(std::min<std::size_t>(t_check->name.size(), 300)),
                        t_check->name.data(), static_cast<int>(how.size()), how.data());
    } else {
      n = std::snprintf(text, sizeof text,
                        "error: %.*s was called before the test run finished, by a thread that "
                        "runs no test\n",
                        static_cast<int>(how.size()), how.data());
    }
    if (n > 0) write_all(fd, std::string_view(text, std::min<std::size_t>(n, sizeof text - 1)));
  }
  ::_exit(kFailedStatus);
}

void on_exit() {
  end_run(ExitNote::exit, "exit");
}

void on_quick_exit() {
  end_run(ExitNote::quick_exit, "quick_exit");
}

void register_handlers() noexcept {
  static const bool registered = [] {
    std::atexit(on_exit);
    std::at_quick_exit(on_quick_exit);
    return true;
  }();
  (void)registered;
}

}  // namespace

ExitGuard::ExitGuard(std::FILE* err, ExitNote* note) noexcept
    : previous_fd_(g_err_fd.exchange(err != nullptr ? ::fileno(err) : -1)),
      previous_note_(g_note.exchange(note)) {
  register_handlers();
  g_owner.store(::getpid());
  ++g_guards;
}

ExitGuard::~ExitGuard() {
  --g_guards;
  g_err_fd.store(previous_fd_);
  g_note.store(previous_note_);
}

const CheckEntry* running_check() noexcept {
  return t_check;
}

RunningCheck::RunningCheck(const CheckEntry& entry) noexcept : previous_(t_check) {
  t_check = &entry;
}

RunningCheck::~RunningCheck() {
  t_check = previous_;
}

}  // namespace vesk::checks::inline VESK_ABI::detail
