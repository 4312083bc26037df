// Parse-or-exit as `main` uses it: run as a process, help and version on standard output with
// status 0, refusals on standard error with status 2, a failed write of help said and status 1.

#include <vesk/args/exit.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "process.hpp"
#include "toy_grammar.hpp"

namespace vesk::args {
namespace {

using test::Outcome;
using test::ProcessOptions;
using test::Sink;

// Runs the program and returns its status and both outputs. The path of the binary goes in front
// of the arguments, while `argv0` is always set to `notes`, so usage lines do not depend on where
// the binary was built.
Outcome notes(std::vector<std::string> args, ProcessOptions options = {}) {
  args.insert(args.begin(), VESK_ARGS_EXIT_PROGRAM);
  options.argv0 = "notes";
  return test::run_program(args, test::fixed_look(std::move(options)));
}

TEST(ParseOrExit, EachOutcomeOnItsStreamWithItsStatus) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;  // the start of standard output
    std::string err;  // the start of standard error
  };
  // The empty command line shows the same help as `--help`, but on standard error with status 2,
  // because the program declares `arg_required_else_help`.
  const Case cases[] = {
      {{"--help"}, 0, "Keeps notes\n\nUsage: notes [OPTIONS] <COMMAND>\n", ""},
      {{"help", "add"}, 0, "Add a note\n\nUsage: notes add [OPTIONS] <TEXT>...\n", ""},
      {{"--version"}, 0, "notes 0.3\n", ""},
      {{"add", "buy", "milk"},
       0,
       "Notes { verbose: false, command: Add { text: [\"buy\", \"milk\"], dir: None } }\n",
       ""},
      {{}, 2, "", "Keeps notes\n\nUsage: notes [OPTIONS] <COMMAND>\n"},
      {{"add"},
       2,
       "",
       "error: the following required arguments were not provided:\n  <TEXT>...\n\nUsage: notes "
       "add [OPTIONS] <TEXT>...\n"},
      {{"show", "--count", "0"},
       2,
       "",
       "error: invalid value '0' for '--count <COUNT>': expected a whole number from 1 to 100\n"},
  };
  for (const Case& c : cases) {
    const Outcome o = notes(c.args);
    SCOPED_TRACE(c.args.empty() ? std::string("(nothing)") : c.args[0]);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.out.substr(0, c.out.size()), c.out);
    EXPECT_EQ(o.err.substr(0, c.err.size()), c.err);
    // The prefix checks say nothing when the expected text is empty, since an empty prefix matches
    // any output. These two lines make sure that the other stream really stayed silent.
    EXPECT_EQ(o.out.empty(), c.out.empty());
    EXPECT_EQ(o.err.empty(), c.err.empty());
  }
}

TEST(ParseOrExit, TheEnvironmentIsTheProcesss) {
  ProcessOptions options;
  options.env = {{"NOTES_DIR", "/srv/notes"}};
  // No `--dir` is given, so the directory in the record can only come from the variable.
  const Outcome o = notes({"add", "x"}, options);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(
      o.out,
      "Notes { verbose: false, command: Add { text: [\"x\"], dir: Some(\"/srv/notes\") } }\n");
}

TEST(ParseOrExit, HelpThatCannotBeWrittenIsAFailure) {
  ProcessOptions full;
  full.stdout_to = Sink::dev_full;
  const Outcome o = notes({"--help"}, full);
  // The parse ended in help, which would be status 0; the failed write overrides that.
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "notes: writing to standard output failed: No space left on device\n");
  // A reader gone: the program keeps the usual end by SIGPIPE unless it ignores the signal.
  ProcessOptions closed;
  closed.stdout_to = Sink::closed_pipe;
  EXPECT_NE(notes({"--help"}, closed).status, 0);
  // A refusal keeps its status though standard error is full.
  ProcessOptions full_err;
  full_err.stderr_to = Sink::dev_full;
  EXPECT_EQ(notes({"add"}, full_err).status, 2);
}

TEST(ParseOrExit, TheStatusAfterARefusalIsTheProgramsToChoose) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ASSERT_NE(out, nullptr);
  ASSERT_NE(err, nullptr);
  // Sends both streams to files and replaces the usual status 2 with 64. `exit_status` returns the
  // status and leaves the process running, so this can be tested without a child.
  const ExitPolicy policy{.error_status = 64, .color = ColorChoice::never, .out = out, .err = err};
  const toy::Argv refused({"add"});
  const auto error = parse(toy::kTool, refused.views);
  ASSERT_FALSE(error);
  EXPECT_EQ(exit_status(error.error(), "tool", policy), 64);
  const toy::Argv version({"--version"});
  // The policy's status applies to refusals only; a version request still gives 0.
  EXPECT_EQ(exit_status(parse(toy::kTool, version.views).error(), "tool", policy), 0);
  // Takes the size from the current position and leaves the stream there after reading, which
  // suits one read per file, after all writing is done.
  const auto read = [](std::FILE* f) {
    std::string text(static_cast<std::size_t>(std::ftell(f)), '\0');
    std::rewind(f);
    text.resize(std::fread(text.data(), 1, text.size(), f));
    return text;
  };
  EXPECT_EQ(read(out), "tool 1.2.3\n");
  // `rfind` with position 0 can match only at the very start, so this asks whether the text begins
  // with the sentence.
  EXPECT_EQ(read(err).rfind("error: the following required arguments were not provided:", 0), 0U);
  std::fclose(out);
  std::fclose(err);
}

}  // namespace
}  // namespace vesk::args
