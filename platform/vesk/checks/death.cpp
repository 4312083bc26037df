#include <vesk/checks/death.hpp>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include <vesk/checks/detail/capture.hpp>
#include <vesk/checks/detail/descriptors.hpp>
#include <vesk/checks/detail/exception_text.hpp>
#include <vesk/checks/detail/process_end.hpp>
#include <vesk/checks/detail/spool.hpp>
#include <vesk/checks/print.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

namespace {

// The most of the child's standard error a failure shows.
constexpr std::size_t kShownBytes = 4096;

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VESK_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VESK_SANITIZED 1
#endif

// Set in a death check's child: what it leaves behind is no leak, and reporting one would
// change how it ends.
bool g_death_child = false;

// Under a sanitizer, its handlers would turn the death asked for into a report and an exit
// status: the child dies as the code asks, by the default actions.
void default_deaths() {
#if defined(VESK_SANITIZED)
  for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP}) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
  }
#endif
}

// How the child ended.
struct ChildEnd {
  std::optional<std::string> refused;  // no child could be started, and why
  bool returned = false;               // the code returned (or threw: `threw` says what)
  std::string threw;
  int status = 0;  // its wait status, when it ended by itself
  std::string out;
  std::string err;
};

// In the child: only the check's thread is here, and what the check captured belongs to the
// parent. Runs the code, then says how it went, through `note`, and exits.
[[noreturn]] void child(void (*code)(const void*), const void* context, int note, int out,
                        int err) {
#if defined(__linux__)
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
  // A crash is what is asked for here; its core is of no use.
  const rlimit no_core{0, 0};
  ::setrlimit(RLIMIT_CORE, &no_core);
  ::dup2(out, STDOUT_FILENO);
  ::dup2(err, STDERR_FILENO);
  release_thread_capture();
  g_death_child = true;
  default_deaths();
  sigset_t all;
  sigemptyset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, nullptr);
  std::string said = "R";
  try {
    code(context);
  } catch (...) {
    try {
      said = "T" + exception_description();
    } catch (...) {
      said = "T";
    }
  }
  std::fflush(stdout);
  std::fflush(stderr);
  write_all(note, said);
  ::_exit(said == "R" ? 0 : 1);
}

ChildEnd run_child(void (*code)(const void*), const void* context) {
  ChildEnd end;
  std::optional<Spool> out = Spool::open();
  std::optional<Spool> err = out ? Spool::open() : std::nullopt;
  int note[2] = {-1, -1};
  if (!out || !err || ::pipe2(note, O_CLOEXEC) != 0) {
    end.refused = std::string("could not prepare a child process: ") + std::strerror(errno);
    return end;
  }
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    end.refused = std::string("could not start a child process: ") + std::strerror(errno);
    ::close(note[0]);
    ::close(note[1]);
    return end;
  }
  if (pid == 0) {
    ::close(note[0]);
    child(code, context, note[1], out->fd(), err->fd());
  }
  ::close(note[1]);
  int status = 0;
  pid_t got = 0;
  do {
    got = ::waitpid(pid, &status, 0);
  } while (got < 0 && errno == EINTR);
  std::string said;
  char buffer[512];
  for (;;) {
    const ssize_t n = ::read(note[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    said.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(note[0]);
  if (got != pid) {
    end.refused =
        std::string("could not learn how the child process ended: ") + std::strerror(errno);
  }
  end.status = status;
  if (!said.empty()) {
    end.returned = true;
    if (said.front() == 'T') end.threw = said.substr(1);
  }
  end.out = out->read(0, out->size());
  end.err = err->read(0, err->size());
  return end;
}

bool holds(const Ending& expected, int status) {
  switch (expected.kind) {
    case Ending::Kind::signal:
      return WIFSIGNALED(status) && WTERMSIG(status) == expected.code;
    case Ending::Kind::status:
      return WIFEXITED(status) && WEXITSTATUS(status) == expected.code;
    case Ending::Kind::dies:
      break;
  }
  return WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0);
}

std::string expected_phrase(const Ending& expected, std::string_view text) {
  std::string phrase;
  switch (expected.kind) {
    case Ending::Kind::signal:
      phrase = "killed by " + signal_text(expected.code);
      break;
    case Ending::Kind::status:
      phrase = "exits with status " + std::to_string(expected.code);
      break;
    case Ending::Kind::dies:
      phrase = "dies (killed by a signal, or exits with a status other than 0)";
      break;
  }
  if (!text.empty()) phrase += ", writing " + printed(text) + " to standard error";
  return phrase;
}

std::string actual_phrase(const ChildEnd& end) {
  if (end.refused) return *end.refused;
  if (end.returned) return end.threw.empty() ? "it returned" : "it threw an " + end.threw;
  const ExitNote none;
  return "it " + process_phrase(process_end(end.status, none));
}

std::string shown(const std::string& bytes) {
  if (bytes.size() <= kShownBytes) return printed(bytes);
  return printed(std::string_view(bytes).substr(0, kShownBytes)) + " (and " +
         std::to_string(bytes.size() - kShownBytes) + " bytes more)";
}

}  // namespace

bool judge_ending(void (*code)(const void*), const void* context, Ending expected,
                  std::string_view text, Note note, SourceLocation where, bool fatal) {
  const ChildEnd end = run_child(code, context);
  const bool ended_so = !end.refused && !end.returned && holds(expected, end.status);
  if (ended_so && end.err.find(text) != std::string::npos) return true;
  std::string message = "the code did not end its process as expected";
  if (!note.text().empty()) {
    message += ": ";
    message += note.text();
  }
  message += "\n  expected: " + expected_phrase(expected, text);
  message += "\n    actual: ";
  if (ended_so) {
    message += "it ended so, without that on standard error";
  } else {
    message += actual_phrase(end);
  }
  if (!end.err.empty()) message += "\n    stderr: " + shown(end.err);
  if (!end.out.empty()) message += "\n    stdout: " + shown(end.out);
  conclude(fatal, std::move(message), where);
  return false;
}

}  // namespace vesk::checks::inline VESK_ABI::detail

// LeakSanitizer asks this before its check at exit; a program may define its own.
extern "C" __attribute__((weak)) int __lsan_is_turned_off() {
  return vesk::checks::detail::g_death_child ? 1 : 0;
}
