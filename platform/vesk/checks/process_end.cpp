/*
 * Works out how a check's process ended and puts it into words. `process_end` combines the wait
 * status with an `ExitNote` into a `ProcessEnd`; the other functions derive from that a `Fault`
 * and two phrasings for messages. A `timed_out` end is classified and worded here but not
 * detected: `process_end` does not produce that kind.
 */
#include <vesk/checks/detail/process_end.hpp>

#include <csignal>
#include <string_view>

#include <sys/wait.h>

namespace vesk::checks::inline VESK_ABI::detail {

namespace {

struct SignalName {
  int signal;
  std::string_view name;
  std::string_view meaning;
};

constexpr SignalName kSignals[] = {
    {SIGHUP, "SIGHUP", "hangup"},
    {SIGINT, "SIGINT", "interrupt"},
    {SIGQUIT, "SIGQUIT", "quit"},
    {SIGILL, "SIGILL", "illegal instruction"},
    {SIGTRAP, "SIGTRAP", "trace or breakpoint trap"},
    {SIGABRT, "SIGABRT", "aborted"},
    {SIGBUS, "SIGBUS", "bus error"},
    {SIGFPE, "SIGFPE", "arithmetic exception"},
    {SIGKILL, "SIGKILL", "killed"},
    {SIGUSR1, "SIGUSR1", "user signal 1"},
    {SIGSEGV, "SIGSEGV", "segmentation fault"},
    {SIGUSR2, "SIGUSR2", "user signal 2"},
    {SIGPIPE, "SIGPIPE", "broken pipe"},
    {SIGALRM, "SIGALRM", "alarm clock"},
    {SIGTERM, "SIGTERM", "terminated"},
    {SIGXCPU, "SIGXCPU", "CPU time limit exceeded"},
    {SIGXFSZ, "SIGXFSZ", "file size limit exceeded"},
    {SIGSYS, "SIGSYS", "bad system call"},
};

std::string_view exit_name(ExitNote::How how) {
  return how == ExitNote::quick_exit ? "quick_exit" : "exit";
}

}  // namespace

std::string signal_text(int signal) {
  for (const SignalName& s : kSignals) {
    if (s.signal == signal) {
      std::string text(s.name);
      text += " (";
      text += s.meaning;
      text += ')';
      return text;
    }
  }
  // A signal outside the table is shown by its number, so 40 gives "signal 40".
  return "signal " + std::to_string(signal);
}

ProcessEnd process_end(int wait_status, const ExitNote& note) {
  ProcessEnd end;
  const auto how = static_cast<ExitNote::How>(note.how.load());
  // The note is read before the status, because a process that called `exit(0)` has the same wait
  // status as one that returned normally from `main`. `end.code` is not set from the status in
  // this case.
  if (how != ExitNote::none) {
    end.kind = ProcessEnd::Kind::exit_called;
    end.how = how;
    end.by_check = note.by_check.load() != 0;
  } else if (WIFSIGNALED(wait_status)) {
    end.kind = ProcessEnd::Kind::signaled;
    end.code = WTERMSIG(wait_status);
  } else {
    end.kind = ProcessEnd::Kind::exited;
    // `WEXITSTATUS` has a meaning only when `WIFEXITED` holds, so any other status is kept raw. On
    // Linux a wait status of 768 (0x300) gives 3.
    end.code = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : wait_status;
  }
  return end;
}

// The exit status plays no part: a process that ended with status 0 still yields `Fault::exited`.
Fault fault_of(const ProcessEnd& end) {
  switch (end.kind) {
    case ProcessEnd::Kind::signaled:
      return Fault::crashed;
    case ProcessEnd::Kind::timed_out:
      return Fault::timed_out;
    case ProcessEnd::Kind::exited:
    case ProcessEnd::Kind::exit_called:
      break;
  }
  return Fault::exited;
}

std::string check_cause(const ProcessEnd& end) {
  switch (end.kind) {
    case ProcessEnd::Kind::signaled:
      return "check crashed: " + signal_text(end.code);
    case ProcessEnd::Kind::timed_out:
      return "timed out after " + std::to_string(end.limit.count()) + " s";
    case ProcessEnd::Kind::exit_called:
      return std::string(end.by_check ? "check called " : "a thread the check started called ") +
             std::string(exit_name(end.how));
    case ProcessEnd::Kind::exited:
      break;
  }
  // Standing after the switch, this return also covers a `kind` outside the enumerators, so the
  // function returns a string on every path.
  return "check ended its test process with exit status " + std::to_string(end.code);
}

// Gives a phrase without a subject, such as "was killed by SIGKILL (killed)", for the caller to
// put after its own.
std::string process_phrase(const ProcessEnd& end) {
  switch (end.kind) {
    case ProcessEnd::Kind::signaled:
      return "was killed by " + signal_text(end.code);
    case ProcessEnd::Kind::timed_out:
      return "was ended after " + std::to_string(end.limit.count()) + " s";
    case ProcessEnd::Kind::exit_called:
      return "was ended by a call to " + std::string(exit_name(end.how));
    case ProcessEnd::Kind::exited:
      break;
  }
  return "exited with status " + std::to_string(end.code);
}

}  // namespace vesk::checks::inline VESK_ABI::detail
