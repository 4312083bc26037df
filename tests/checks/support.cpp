/*
 * Runs checks, either as the fixture process or from a table inside the test process, and hands
 * back what they wrote as text a test can compare. Both forms of run_table end in the longer one,
 * which lends the runner temporary files and reads them back once it returns. Reports then pass
 * through masked, or through read_junit for outside XML readers. Expected locations come from
 * line_of, which searches source_lines for a marker, so they follow edits to the marked file.
 */
#include "support.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <vesk/checks/runner.hpp>

namespace checks_test {

namespace {

std::string read_all(std::FILE* file) {
  std::string text;
  // The file was just written, so its position is at the end: without going back, nothing would be
  // read.
  std::rewind(file);
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  return text;
}

}  // namespace

Outcome run_fixture(const std::vector<std::string>& args, ProcessOptions options) {
  std::vector<std::string> argv{VESK_CHECKS_FIXTURE};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_program(argv, vesk::test::fixed_look(std::move(options)));
}

Outcome run_table(std::span<const vesk::checks::CheckEntry* const> table,
                  std::vector<std::string_view> args, std::chrono::milliseconds notice) {
  vesk::checks::detail::RunnerHooks hooks;
  hooks.long_running_notice = notice;
  return run_table(table, std::move(args), std::move(hooks));
}

Outcome run_table(std::span<const vesk::checks::CheckEntry* const> table,
                  std::vector<std::string_view> args, vesk::checks::detail::RunnerHooks hooks,
                  vesk::checks::RunnerIo io) {
  Outcome outcome;
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  // These tests look into the scheduler through hooks and globals, which a test process would
  // only change in its own copy: they run the checks in this process.
  args.insert(args.begin(), {"checks", "--force-run-in-process"});
  io.out = out;
  io.err = err;
  outcome.status = vesk::checks::detail::run(table, args, io, hooks);
  // Read before closing, since a file from tmpfile is gone once closed.
  outcome.out = read_all(out);
  outcome.err = read_all(err);
  std::fclose(out);
  std::fclose(err);
  return outcome;
}

std::string masked(const std::string& report) {
  static const std::regex kTime(R"(finished in \d+\.\d\ds)");
  // Matches any digits in parentheses, not just thread ids: a message with "(42)" in it reads
  // "(TID)" too.
  static const std::regex kThread(R"(\(\d+\))");
  static const std::regex kExecTime(R"("exec_time": [0-9.]+)");
  return std::regex_replace(
      std::regex_replace(std::regex_replace(report, kTime, "finished in X.XXs"), kThread, "(TID)"),
      kExecTime, "\"exec_time\": X");
}

JunitRead read_junit(const std::string& xml) {
  char path[] = "/tmp/checks_junit_XXXXXX.xml";
  // The 4 is the length of ".xml", which follows the six X's. The call writes the chosen name into
  // path, hence an array and not a pointer to a literal.
  const int fd = ::mkstemps(path, 4);
  if (fd < 0) return {"mkstemps failed", {}};
  const bool written = ::write(fd, xml.data(), xml.size()) == static_cast<ssize_t>(xml.size());
  ::close(fd);
  JunitRead read;
  const Outcome parsed =
      run_program({"/usr/bin/python3", VESK_SOURCE_DIR "/tests/checks/junit_read.py", path});
  // Standard error is joined on, so a reader that fails shows why in the compared text.
  read.found = written ? parsed.out + parsed.err : "write failed";
  read.lint = run_program({"/usr/bin/xmllint", "--noout", path});
  ::unlink(path);
  return read;
}

std::vector<std::string> source_lines(std::string_view source) {
  std::ifstream file(std::string(VESK_SOURCE_DIR) + "/" + std::string(source));
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

std::string line_of(std::string_view source, std::string_view word) {
  const std::string marker = "// at: " + std::string(word);
  const std::vector<std::string> lines = source_lines(source);
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].ends_with(marker)) return std::to_string(i + 1);
  ADD_FAILURE() << "no line marked " << marker << " in " << source;
  return "?";
}

std::vector<std::string> sorted_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

}  // namespace checks_test
