// vesk-probe run as a process: what goes in on standard input, what comes out, and the exit.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include <vesk/cli/cli.hpp>
#include "process.hpp"

namespace {

using json = nlohmann::json;
using namespace std::string_view_literals;

constexpr auto time_limit = std::chrono::seconds(30);

using vesk::test::Outcome;
using vesk::test::Sink;

/// Runs the probe over `input` on its standard input, collecting both outputs.
Outcome run_probe(const std::string& input, const std::vector<std::string>& args = {},
                  Sink stdout_to = Sink::pipe) {
  std::vector<std::string> argv{VESK_PROBE};
  argv.insert(argv.end(), args.begin(), args.end());
  const Outcome outcome =
      vesk::test::run_program(argv, {.stdout_to = stdout_to, .input = input, .limit = time_limit});
  EXPECT_FALSE(outcome.timed_out) << "vesk-probe did not finish in time";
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
  EXPECT_EQ(outcome.status, 0);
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
  EXPECT_EQ(outcome.status, 0);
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

// An editor writes one question and waits: the answer must come before input ends, and
// before the next line is complete when part of it came with the question.
TEST(Probe, AnswersEachLineWithoutWaitingForEndOfInput) {
  vesk::test::Session probe({VESK_PROBE});
  ASSERT_TRUE(probe.started());
  const std::string whoami = R"({"ok":true,"record":"Whoami"})"
                             "\n";
  const struct {
    std::string sent;
    std::string answer;
  } exchanges[] = {
      {R"(["vesk","whoami"])"
       "\n",
       whoami},
      {"\n", R"({"ok":false,"kind":"bad_input","message":"empty line"})"
             "\n"},
      {R"(["vesk","whoami"])"
       "\n"
       R"(["vesk","who)",
       whoami},
      {R"(ami"])"
       "\n",
       whoami},
  };
  for (const auto& exchange : exchanges) {
    ASSERT_TRUE(probe.send(exchange.sent));
    EXPECT_EQ(probe.read_line(std::chrono::seconds(5)), exchange.answer) << exchange.sent;
  }
  EXPECT_EQ(probe.finish(), 0);
}

// A reader that went away is a write failure: exit 1 with a note, no hang, no signal death.
TEST(Probe, FailsWhenOutputIsClosed) {
  std::string input;
  for (int i = 0; i < 2000; ++i)
    input += R"(["vesk","--help"])"
             "\n";
  const Outcome outcome = run_probe(input, {}, Sink::closed_pipe);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("writing to standard output failed"), std::string::npos)
      << outcome.err;
}

TEST(Probe, CommandLine) {
  const Outcome help = run_probe("", {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: vesk-probe", 0), 0u) << help.out;
  EXPECT_EQ(help.err, "");

  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-h"}, {"--bogus"}, {"--help", "x"}, {"file.jsonl"}}) {
    SCOPED_TRACE(args.front());
    const Outcome wrong = run_probe(R"(["vesk","whoami"])"
                                    "\n",
                                    args);
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.out, "");
    EXPECT_NE(wrong.err.find("Usage: vesk-probe"), std::string::npos) << wrong.err;
  }
}

}  // namespace
