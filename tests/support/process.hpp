#pragma once
// Running a built executable as a process, the way people and scripts run it: its standard
// streams kept apart, each sent to a pipe, a full device, a closed pipe or a terminal.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vesk::test {

/// Where a standard stream of the child goes.
enum class Sink {
  pipe,         ///< captured
  dev_full,     ///< every write fails with ENOSPC
  closed_pipe,  ///< a pipe whose reading end is closed: writes fail with EPIPE
  terminal,     ///< a pseudo-terminal of its own, captured (line feeds come back as CR LF)
};

struct ProcessOptions {
  Sink stdout_to = Sink::pipe;
  Sink stderr_to = Sink::pipe;
  /// Standard input; the empty device when absent.
  std::optional<std::string> input = {};
  /// What the program gets as its name (`argv[0]`), when not the path it is run from.
  std::optional<std::string> argv0 = {};
  /// Changes to the environment: a name with a value sets it, a name without one unsets it.
  std::vector<std::pair<std::string, std::optional<std::string>>> env = {};
  /// The window size of the terminals.
  unsigned short columns = 80;
  unsigned short rows = 24;
  /// Killed after this, so that a hang fails the test instead of hanging it.
  std::chrono::seconds limit{60};
};

struct Outcome {
  int status = -1;  ///< exit status; -1 when the process did not exit normally
  int signal = 0;   ///< the signal that ended it, if one did
  std::string out;  ///< with a terminal, as the terminal shows it but with CR LF as LF
  std::string err;
  bool timed_out = false;
};

/// `options` with the variables that decide how output looks (colour, width) fixed where the
/// test sets none: a terminal that shows colours (`TERM`), no `NO_COLOR`, `CLICOLOR`,
/// `CLICOLOR_FORCE` or `COLUMNS`. So the test's own environment changes nothing.
ProcessOptions fixed_look(ProcessOptions options);

/// Runs the program at `argv[0]` (a path) with `argv`.
Outcome run_program(const std::vector<std::string>& argv, const ProcessOptions& options = {});

/// A program talked to a line at a time, as an editor talks to a tool: its standard input
/// and output are pipes held open between questions; standard error is not read.
class Session {
 public:
  explicit Session(const std::vector<std::string>& argv);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  bool started() const noexcept { return pid_ > 0; }
  /// Writes `text` to the program's standard input.
  bool send(std::string_view text);
  /// What the program writes up to and including its next line break; what came before the
  /// limit if none came in time.
  std::string read_line(std::chrono::milliseconds limit = std::chrono::seconds(10));
  /// Closes standard input and waits for the exit status (-1 when killed by a signal).
  int finish(std::chrono::seconds limit = std::chrono::seconds(60));

 private:
  int pid_ = -1;
  int to_ = -1;
  int from_ = -1;
};

}  // namespace vesk::test
