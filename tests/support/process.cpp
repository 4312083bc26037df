/*
 * Starts programs with posix_spawn and collects what they write. A single run prepares
 * environment, arguments and stream targets, spawns, reads both streams until they end or the time
 * is up, then reaps the child and returns the outcome. A session instead keeps one pipe each way
 * open between calls, until it is finished or destroyed. Parent-side pipe and terminal descriptors
 * are close-on-exec, so the child keeps only the streams arranged for it, and -1 marks a
 * descriptor or process that is not there.
 */
#include "process.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

extern char** environ;

namespace vesk::test {

namespace {

// Copies this process's environment without the names to be changed, then appends those that have
// a value. A name without a value is thereby unset.
std::vector<std::string> child_environment(const ProcessOptions& options) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    // The "=" is part of the comparison, so changing TERM does not also drop TERMINFO.
    const bool changed = std::any_of(options.env.begin(), options.env.end(), [&](const auto& c) {
      return entry.starts_with(c.first + "=");
    });
    if (!changed) env.emplace_back(entry);
  }
  for (const auto& [name, value] : options.env)
    if (value) env.push_back(name + "=" + *value);
  return env;
}

// The pointers lead into the given strings, which must stay alive and unchanged until the spawn.
// The null at the end is how the system finds the end of the list.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (std::string& s : strings) result.push_back(s.data());
  result.push_back(nullptr);
  return result;
}

// The descriptor the parent reads a stream from (-1: nothing to read), after arranging for
// the child's descriptor `fd` to go where `sink` says.
int arrange(Sink sink, int fd, const ProcessOptions& options, posix_spawn_file_actions_t& actions,
            std::vector<int>& close_after_spawn) {
  switch (sink) {
    case Sink::dev_full:
      posix_spawn_file_actions_addopen(&actions, fd, "/dev/full", O_WRONLY, 0);
      return -1;
    case Sink::terminal: {
      // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
      const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
      if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return -1;
      const winsize size{options.rows, options.columns, 0, 0};
      ::ioctl(master, TIOCSWINSZ, &size);
      // Only the child opens the terminal's other side. Since the parent holds no copy, reading
      // the master ends once the child is gone.
      posix_spawn_file_actions_addopen(&actions, fd, ::ptsname(master), O_RDWR | O_NOCTTY, 0);
      return master;
    }
    case Sink::pipe:
    case Sink::closed_pipe: {
      int ends[2] = {-1, -1};
      if (::pipe2(ends, O_CLOEXEC) != 0) return -1;
      posix_spawn_file_actions_adddup2(&actions, ends[1], fd);
      // The duplication takes place in the child during the spawn, so the writing end has to stay
      // open until then. Afterwards the parent must close its copy, or its reads would never reach
      // end of file.
      close_after_spawn.push_back(ends[1]);
      if (sink == Sink::closed_pipe) {
        ::close(ends[0]);
        return -1;
      }
      return ends[0];
    }
  }
  return -1;
}

}  // namespace

ProcessOptions fixed_look(ProcessOptions options) {
  // An absent value means that the variable is unset. A name the caller already lists is left
  // alone, even when the caller lists it to unset it.
  const std::pair<const char*, std::optional<std::string>> defaults[] = {
      {"NO_COLOR", std::nullopt}, {"CLICOLOR_FORCE", std::nullopt}, {"CLICOLOR", std::nullopt},
      {"COLUMNS", std::nullopt},  {"TERM", "xterm-256color"},
  };
  for (const auto& fixed : defaults)
    if (std::none_of(options.env.begin(), options.env.end(),
                     [&](const auto& e) { return e.first == fixed.first; }))
      options.env.emplace_back(fixed.first, fixed.second);
  return options;
}

Outcome run_program(const std::vector<std::string>& argv_given, const ProcessOptions& options) {
  Outcome outcome;
  std::vector<std::string> argv_text = argv_given;
  // Changes only the name the program sees; the path to run is still taken from the words as
  // given.
  if (options.argv0 && !argv_text.empty()) argv_text.front() = *options.argv0;
  std::vector<std::string> env_text = child_environment(options);
  std::vector<char*> argv = pointers(argv_text);
  std::vector<char*> envp = pointers(env_text);

  // Standard input from a file, so that a child reading slowly cannot block the parent.
  std::filesystem::path input_file;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (options.input) {
    // The process number separates test processes running at the same time, and the counter
    // separates runs within one process.
    static int counter = 0;
    input_file =
        std::filesystem::temp_directory_path() /
        ("vesk-test-input-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // The temporary stream is destroyed at the end of this statement, so the file is written and
    // closed before the child opens it.
    std::ofstream(input_file, std::ios::binary) << *options.input;
    posix_spawn_file_actions_addopen(&actions, 0, input_file.c_str(), O_RDONLY, 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  }
  std::vector<int> close_after_spawn;
  int fds[2] = {arrange(options.stdout_to, 1, options, actions, close_after_spawn),
                arrange(options.stderr_to, 2, options, actions, close_after_spawn)};

  pid_t pid = -1;
  const int spawned =
      ::posix_spawn(&pid, argv_given.at(0).c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  for (int fd : close_after_spawn) ::close(fd);
  // posix_spawn returns the error number itself instead of setting errno. The outcome keeps status
  // -1 and carries the reason as its error text.
  if (spawned != 0) {
    outcome.err = std::string("spawn failed: ") + std::strerror(spawned);
    for (int fd : fds)
      if (fd >= 0) ::close(fd);
    return outcome;
  }

  // Both streams at once, so that a child filling one pipe cannot block on it.
  const auto deadline = std::chrono::steady_clock::now() + options.limit;
  std::string* sinks[2] = {&outcome.out, &outcome.err};
  while (fds[0] >= 0 || fds[1] >= 0) {
    // Worked out anew each round, so steady output cannot extend the limit: with a limit of 60
    // seconds and 59.5 gone, the next wait lasts at most 500 milliseconds.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      ::kill(pid, SIGKILL);
      outcome.timed_out = true;
      break;
    }
    // poll skips negative descriptors, so a stream that has already ended can keep its place in
    // the array.
    pollfd polled[2] = {{fds[0], POLLIN, 0}, {fds[1], POLLIN, 0}};
    // After an interruption no events are set, so the loop below reads nothing and the wait starts
    // again.
    if (::poll(polled, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      // Any event counts, not just readable data: a hang-up has to lead to a read too, since that
      // read is what reports the end.
      if (fds[i] < 0 || polled[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(fds[i], buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        // End of file; a terminal's master reports EIO once the child closed its side.
        ::close(fds[i]);
        fds[i] = -1;
      }
    }
  }
  for (int fd : fds)
    if (fd >= 0) ::close(fd);
  int status = 0;
  // Reaps the child after a kill as well, so no zombie is left, and repeats the wait when a signal
  // interrupts it.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!input_file.empty()) std::filesystem::remove(input_file);
  // A child killed by a signal, including at the time limit, has status -1 and its signal number
  // in the other field.
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  // A terminal turns each line feed into CR LF.
  const Sink sinks_of[2] = {options.stdout_to, options.stderr_to};
  // Done on the complete text, because a CR LF pair can be split between two reads. Only a CR
  // directly before a line feed goes: "a\r\r\n" becomes "a\r\n".
  for (int i = 0; i < 2; ++i) {
    if (sinks_of[i] != Sink::terminal) continue;
    std::string& text = *sinks[i];
    std::string plain;
    for (std::size_t k = 0; k < text.size(); ++k)
      if (!(text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n')) plain += text[k];
    text = std::move(plain);
  }
  return outcome;
}

Session::Session(const std::vector<std::string>& argv_given) {
  std::vector<std::string> argv_text = argv_given;
  std::vector<char*> argv = pointers(argv_text);
  int to[2] = {-1, -1};
  int from[2] = {-1, -1};
  if (::pipe2(to, O_CLOEXEC) != 0 || ::pipe2(from, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to[0], 0);
  posix_spawn_file_actions_adddup2(&actions, from[1], 1);
  pid_t pid = -1;
  // The process number is stored only on success, so started() stays false when the spawn fails.
  if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) pid_ = pid;
  posix_spawn_file_actions_destroy(&actions);
  ::close(to[0]);
  ::close(from[1]);
  // The parent keeps the writing end of the child's input and the reading end of its output.
  to_ = to[1];
  from_ = from[0];
}

Session::~Session() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    // Closes the input and reaps the killed child.
    finish();
  }
  // Closed here and not in finish(), so output still in the pipe can be read after the program has
  // ended.
  if (from_ >= 0) ::close(from_);
}

bool Session::send(std::string_view text) {
  // A write may take only part of the text, so the rest is sent in further rounds. False can
  // therefore mean that some of it was already delivered; empty text succeeds at once.
  while (!text.empty()) {
    const ssize_t n = ::write(to_, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string Session::read_line(std::chrono::milliseconds limit) {
  std::string got;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (got.empty() || got.back() != '\n') {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd ready{from_, POLLIN, 0};
    // Both a timeout and a failed wait end the loop, and the caller gets the partial line. A
    // result without a line break at its end is how to recognise this.
    if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) != 1) break;
    char c = 0;
    // Reads one byte at a time so that nothing beyond the line break is taken from the pipe; the
    // next call starts exactly at the following line.
    const ssize_t n = ::read(from_, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += c;
  }
  return got;
}

int Session::finish(std::chrono::seconds limit) {
  // Comes before the wait, because a program that reads until end of input would otherwise never
  // exit.
  if (to_ >= 0) {
    ::close(to_);
    to_ = -1;
  }
  if (pid_ <= 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  // WNOHANG returns 0 while the child is running, so this checks about every two milliseconds and
  // can kill the child once the limit has passed.
  while (::waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      break;
    }
    ::usleep(2000);
  }
  // The child is reaped and its number may be used again, so the destructor must not send a signal
  // to it. A second call returns -1.
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace vesk::test
