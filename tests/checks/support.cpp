#include "support.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <sstream>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "checks/runner.hpp"

extern char** environ;

namespace checks_test {

namespace {

std::string read_all(std::FILE* file) {
  std::string text;
  std::rewind(file);
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  return text;
}

std::vector<std::string> child_environment(const ProcessOptions& options) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "NO_COLOR=", 9) != 0) env.emplace_back(*e);
  }
  if (options.no_color) env.push_back("NO_COLOR=" + *options.no_color);
  return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (std::string& s : strings) result.push_back(s.data());
  result.push_back(nullptr);
  return result;
}

}  // namespace

Outcome run_fixture(const std::vector<std::string>& args, const ProcessOptions& options) {
  std::vector<std::string> argv{VESK_CHECKS_FIXTURE};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_program(argv, options);
}

Outcome run_program(const std::vector<std::string>& argv_given, const ProcessOptions& options) {
  Outcome outcome;
  std::vector<std::string> argv_text = argv_given;
  std::vector<std::string> env_text = child_environment(options);
  std::vector<char*> argv = pointers(argv_text);
  std::vector<char*> envp = pointers(env_text);

  int out_pipe[2] = {-1, -1};
  int err_pipe[2] = {-1, -1};
  if (::pipe2(out_pipe, O_CLOEXEC) != 0 || ::pipe2(err_pipe, O_CLOEXEC) != 0) {
    outcome.err = "pipe failed";
    return outcome;
  }
  int out_read = out_pipe[0];
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  switch (options.stdout_to) {
    case StdoutTo::pipe:
      posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
      break;
    case StdoutTo::closed_pipe:
      posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
      ::close(out_pipe[0]);
      out_read = -1;
      break;
    case StdoutTo::dev_full:
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
      break;
    case StdoutTo::terminal: {
      const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
      if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        outcome.err = "no pseudo terminal";
        return outcome;
      }
      ::fcntl(master, F_SETFD, FD_CLOEXEC);
      posix_spawn_file_actions_addopen(&actions, 1, ::ptsname(master), O_WRONLY | O_NOCTTY, 0);
      ::close(out_pipe[0]);
      out_read = master;
      break;
    }
  }
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);

  pid_t pid = -1;
  const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  if (spawned != 0) {
    outcome.err = std::string("spawn failed: ") + std::strerror(spawned);
    if (out_read >= 0) ::close(out_read);
    ::close(err_pipe[0]);
    return outcome;
  }

  // Both streams at once, so that a child filling one pipe cannot block on it.
  const auto deadline = std::chrono::steady_clock::now() + options.limit;
  int fds[2] = {out_read, err_pipe[0]};
  std::string* sinks[2] = {&outcome.out, &outcome.err};
  while (fds[0] >= 0 || fds[1] >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      ::kill(pid, SIGKILL);
      outcome.timed_out = true;
      break;
    }
    pollfd polled[2] = {{fds[0], POLLIN, 0}, {fds[1], POLLIN, 0}};
    if (::poll(polled, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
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
  for (int fd : fds) {
    if (fd >= 0) ::close(fd);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (options.stdout_to == StdoutTo::terminal) {
    // The terminal turns each line feed into CR LF.
    outcome.out.erase(std::remove(outcome.out.begin(), outcome.out.end(), '\r'), outcome.out.end());
  }
  return outcome;
}

Outcome run_table(std::span<const vesk::checks::CheckEntry* const> table,
                  std::vector<std::string_view> args, std::chrono::milliseconds notice) {
  vesk::checks::RunnerIo io;
  io.long_running_notice = notice;
  return run_table(table, std::move(args), std::move(io));
}

Outcome run_table(std::span<const vesk::checks::CheckEntry* const> table,
                  std::vector<std::string_view> args, vesk::checks::RunnerIo io) {
  Outcome outcome;
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  args.insert(args.begin(), "checks");
  io.out = out;
  io.err = err;
  outcome.status = vesk::checks::run(table, args, io);
  outcome.out = read_all(out);
  outcome.err = read_all(err);
  std::fclose(out);
  std::fclose(err);
  return outcome;
}

std::string masked(const std::string& report) {
  static const std::regex kTime(R"(finished in \d+\.\d\ds)");
  static const std::regex kThread(R"(\(\d+\))");
  return std::regex_replace(std::regex_replace(report, kTime, "finished in X.XXs"), kThread,
                            "(TID)");
}

std::vector<std::string> sorted_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

}  // namespace checks_test
