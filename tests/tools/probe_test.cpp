// vesk-probe run as a process: what goes in on standard input, what comes out, and the exit.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/cli.hpp"

extern char** environ;

namespace {

using json = nlohmann::json;
using namespace std::string_view_literals;

constexpr auto time_limit = std::chrono::seconds(30);

/// A file in the temporary directory, removed with the object.
class TempFile {
 public:
  TempFile() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("vesk-probe-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  const char* c_str() const { return path_.c_str(); }
  void write(const std::string& bytes) const { std::ofstream(path_, std::ios::binary) << bytes; }
  std::string read() const {
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::filesystem::path path_;
};

/// Starts the probe with `args` after the program name; -1 if it could not be started.
pid_t spawn_probe(const std::vector<std::string>& args, const posix_spawn_file_actions_t& actions) {
  std::vector<std::string> storage{VESK_PROBE};
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : storage) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, VESK_PROBE, &actions, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

/// The exit status of `pid`, killing it (and failing the test) if it outlives the limit.
int wait_exit(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + time_limit;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      ADD_FAILURE() << "vesk-probe did not finish in time";
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

struct Outcome {
  int exit_code = -1;
  std::string out;
  std::string err;
};

/// Runs the probe over `input` (a file on its standard input), collecting both outputs.
Outcome run_probe(const std::string& input, const std::vector<std::string>& args = {}) {
  TempFile in, out, err;
  in.write(input);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const pid_t pid = spawn_probe(args, actions);
  posix_spawn_file_actions_destroy(&actions);
  Outcome outcome;
  if (pid == -1) {
    ADD_FAILURE() << "could not start " << VESK_PROBE;
    return outcome;
  }
  outcome.exit_code = wait_exit(pid);
  outcome.out = out.read();
  outcome.err = err.read();
  return outcome;
}

/// Each output line parsed; fails the test on a line that is not a JSON object.
std::vector<json> answers_of(const std::string& out) {
  std::vector<json> answers;
  EXPECT_TRUE(out.empty() || out.back() == '\n') << "output does not end with a line break";
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    json answer = json::parse(line, nullptr, false);
    EXPECT_TRUE(answer.is_object()) << "not a JSON object: " << line;
    answers.push_back(std::move(answer));
  }
  return answers;
}

/// The keys of the object on `line` in the order the probe wrote them.
std::string key_order(std::string_view line) {
  std::string keys;
  const auto parsed = nlohmann::ordered_json::parse(line, nullptr, false);
  if (!parsed.is_object()) return "not an object";
  for (const auto& item : parsed.items()) keys += item.key() + ",";
  return keys;
}

struct Case {
  std::string line;
  std::string_view kind;  // empty for a successful parse
  /// For a success, the record (nullopt: `null`). For bad input, the start of the message.
  /// For parser refusals unused: the message must equal the parser's own.
  std::optional<std::string_view> text;
};

const std::vector<Case>& mixed_cases() {
  static const std::vector<Case> cases = {
      // Successes: a top-level command, a live command, a trailing list.
      {R"(["vesk","send","a","b","--reply-to","r"])", "",
       R"(Send { target: "a", from: Some("b"), reply_to: Some("r"), deferred: false })"},
      {R"(["vesk","live","start","x","--period","5"])", "",
       R"(Live { command: Start { id: "x", period: Some(5), pulse_psyche: false } })"},
      {R"(["vesk","new-alarm","s","t","--","--m","x"])", "",
       R"(NewAlarm { self_id: "s", time_spec: "t", message_file: None, message: ["--m", "x"] })"},
      // No parse gives a record without a command.
      {R"(["vesk","--"])", "unknown_argument", std::nullopt},
      // Text JSON can carry reaches the parser exactly: an embedded NUL and non-ASCII.
      {R"(["vesk","send","a\u0000b","日本"])", "",
       R"(Send { target: "a\0b", from: Some("日本"), reply_to: None, deferred: false })"},
      // Every family of refusal, and the informational ones.
      {R"(["vesk","bogus"])", "invalid_subcommand", {}},
      {R"(["vesk","list","--nope"])", "unknown_argument", {}},
      {R"(["vesk","send"])", "missing_required_argument", {}},
      {R"(["vesk","list","--all","--offline"])", "argument_conflict", {}},
      {R"(["vesk","live","pulse-wait","abc"])", "value_validation", {}},
      {R"(["vesk","poll","x","--timeout"])", "missing_value", {}},
      {R"(["vesk","list","--all=x"])", "too_many_values", {}},
      {R"(["vesk"])", "help_on_missing_arguments", {}},
      {R"(["vesk","--help"])", "help_shown", {}},
      {R"(["vesk","--version"])", "version_shown", {}},
      // Lines that are not argument vectors; the lines after them must still be answered.
      {"not json", "bad_input", "not valid JSON"},
      {R"({"argv":["vesk"]})", "bad_input", "expected a JSON array of strings"},
      {R"("vesk")", "bad_input", "expected a JSON array of strings"},
      {R"(["vesk",1])", "bad_input", "element 1 is not a string"},
      {R"(["vesk","send",["x"]])", "bad_input", "element 2 is not a string"},
      {R"(["vesk"] ["send"])", "bad_input", "not valid JSON"},
      {"", "bad_input", "empty line"},
      {"[]", "bad_input", "expected at least the program name"},
      {"[\"vesk\",\"send\",\"\xff\"]", "bad_input", "not valid JSON"},
      {R"(["vesk","send","\ud800"])", "bad_input", "not valid JSON"},
      {std::string("[\"vesk\",\"whoami\"]\0junk", 22), "bad_input", "not valid JSON"},
      // CRLF input.
      {"[\"vesk\",\"whoami\"]\r", "", "Whoami"},
      {"\r", "bad_input", "empty line"},
  };
  return cases;
}

void expect_answer(const json& answer, const Case& c) {
  SCOPED_TRACE("input line: " + c.line);
  if (c.kind.empty()) {
    EXPECT_EQ(answer, (json{{"ok", true}, {"record", c.text ? json(*c.text) : json(nullptr)}}));
    return;
  }
  ASSERT_EQ(answer.value("ok", true), false);
  EXPECT_EQ(answer.size(), 3u);
  EXPECT_EQ(answer.value("kind", ""), c.kind);
  const std::string message = answer.value("message", "");
  if (c.kind == "bad_input") {
    EXPECT_EQ(message.rfind(*c.text, 0), 0u) << "message: " << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << "message: " << message;
    return;
  }
  // The probe must report exactly what the parser says for the same vector in-process.
  const auto words = json::parse(c.line).get<std::vector<std::string>>();
  const std::vector<std::string_view> argv(words.begin(), words.end());
  const auto expected = vesk::cli::Cli::parse_args(argv);
  ASSERT_FALSE(expected.has_value());
  EXPECT_EQ(vesk::args::to_string(expected.error().kind()), c.kind);
  EXPECT_EQ(message, expected.error().message());
}

TEST(Probe, AnswersEveryLineInOrder) {
  const auto& cases = mixed_cases();
  std::string input;
  for (const Case& c : cases) input += c.line + "\n";
  // The last line has no line break and must still be read.
  input += R"(["vesk","stop","--all"])";

  const Outcome outcome = run_probe(input);
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_EQ(outcome.err, "");
  const auto answers = answers_of(outcome.out);
  ASSERT_EQ(answers.size(), cases.size() + 1) << outcome.out;
  for (std::size_t i = 0; i < cases.size(); ++i) expect_answer(answers[i], cases[i]);
  expect_answer(answers.back(), {"", "", "Stop { id: None, all: true }"});

  // Key order is part of the format.
  std::istringstream lines(outcome.out);
  std::size_t i = 0;
  for (std::string line; std::getline(lines, line); ++i) {
    const bool ok = i == cases.size() || cases[i].kind.empty();
    EXPECT_EQ(key_order(line), ok ? "ok,record," : "ok,kind,message,") << line;
  }
}

// Many lines cross the output buffer's flush points; none may be lost, doubled or reordered.
TEST(Probe, KeepsOrderOverManyLines) {
  constexpr int count = 20000;
  std::string input;
  for (int i = 0; i < count; ++i) {
    if (i % 7 == 3)
      input += "[" + std::to_string(i) + "]\n";
    else if (i % 11 == 5)
      input += R"(["vesk","--help"])"
               "\n";
    else
      input += R"(["vesk","reboot","id)" + std::to_string(i) + "\"]\n";
  }
  const Outcome outcome = run_probe(input);
  EXPECT_EQ(outcome.exit_code, 0);
  const auto answers = answers_of(outcome.out);
  ASSERT_EQ(answers.size(), static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const json& answer = answers[static_cast<std::size_t>(i)];
    if (i % 7 == 3)
      EXPECT_EQ(answer.value("message", ""), "element 0 is not a string") << "line " << i;
    else if (i % 11 == 5)
      EXPECT_EQ(answer.value("kind", ""), "help_shown") << "line " << i;
    else
      EXPECT_EQ(answer.value("record", ""), "Reboot { id: Some(\"id" + std::to_string(i) + "\") }")
          << "line " << i;
  }
}

// An editor writes one question and waits: the answer must come before input ends.
TEST(Probe, AnswersEachLineWithoutWaitingForEndOfInput) {
  int to_probe[2], from_probe[2];
  ASSERT_EQ(::pipe2(to_probe, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(from_probe, O_CLOEXEC), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_probe[0], 0);
  posix_spawn_file_actions_adddup2(&actions, from_probe[1], 1);
  const pid_t pid = spawn_probe({}, actions);
  posix_spawn_file_actions_destroy(&actions);
  ::close(to_probe[0]);
  ::close(from_probe[1]);
  ASSERT_NE(pid, -1);

  const std::string expected[] = {R"({"ok":true,"record":"Whoami"})"
                                  "\n",
                                  R"({"ok":false,"kind":"bad_input","message":"empty line"})"
                                  "\n"};
  const std::string questions[] = {R"(["vesk","whoami"])"
                                   "\n",
                                   "\n"};
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(::write(to_probe[1], questions[i].data(), questions[i].size()),
              static_cast<ssize_t>(questions[i].size()));
    std::string got;
    while (got.empty() || got.back() != '\n') {
      pollfd ready{from_probe[0], POLLIN, 0};
      if (::poll(&ready, 1, 10000) != 1) break;
      char buffer[256];
      const ssize_t n = ::read(from_probe[0], buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    EXPECT_EQ(got, expected[i]);
  }
  ::close(to_probe[1]);
  EXPECT_EQ(wait_exit(pid), 0);
  ::close(from_probe[0]);
}

// A reader that went away is a write failure: exit 1 with a note, no hang, no signal death.
TEST(Probe, FailsWhenOutputIsClosed) {
  std::string input;
  for (int i = 0; i < 2000; ++i)
    input += R"(["vesk","--help"])"
             "\n";
  TempFile in, err;
  in.write(input);
  int out[2];
  ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::close(out[0]);
  const pid_t pid = spawn_probe({}, actions);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ASSERT_NE(pid, -1);
  EXPECT_EQ(wait_exit(pid), 1);
  EXPECT_NE(err.read().find("writing to standard output failed"), std::string::npos) << err.read();
}

TEST(Probe, CommandLine) {
  const Outcome help = run_probe("", {"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.out.rfind("Usage: vesk-probe", 0), 0u) << help.out;
  EXPECT_EQ(help.err, "");

  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-h"}, {"--bogus"}, {"--help", "x"}, {"file.jsonl"}}) {
    SCOPED_TRACE(args.front());
    const Outcome wrong = run_probe(R"(["vesk","whoami"])"
                                    "\n",
                                    args);
    EXPECT_EQ(wrong.exit_code, 2);
    EXPECT_EQ(wrong.out, "");
    EXPECT_NE(wrong.err.find("Usage: vesk-probe"), std::string::npos) << wrong.err;
  }
}

}  // namespace
