// notes: parses its command line and shows the record it got, a line per field. A real
// program would act on it where `show` prints it.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <variant>

#include <unistd.h>  // environ

#include <vesk/args/exit.hpp>
#include <vesk/args/render.hpp>

#include "notes.hpp"

namespace {

namespace args = vesk::args;

// `name: value`, the value written as records show it ("text", [a, b], Some(2d), 10).
template <class T>
void field(std::string_view name, const T& value) {
  std::string line(name);
  line += ": ";
  args::render_to(line, value);
  std::printf("%s\n", line.c_str());
}

void show(const notes::Add& add) {
  std::printf("command: add\n");
  field("text", add.text);
  field("tag", add.tag);
}
void show(const notes::List& list) {
  std::printf("command: list\n");
  field("limit", list.limit);
  field("format", list.format);
  field("since", list.since);
  field("all", list.all);
  field("archived", list.archived);
}
void show(const notes::TagAdd& add) {
  std::printf("command: tag add\n");
  field("tag", add.tag);
  field("ids", add.ids);
}
void show(const notes::TagRemove& remove) {
  std::printf("command: tag remove\n");
  field("tag", remove.tag);
  field("ids", remove.ids);
}
// A nested set of subcommands is one more variant to visit.
void show(const notes::Tag& tag) {
  std::visit([](const auto& command) { show(command); }, tag.command.value);
}

}  // namespace

int main(int argc, char** argv) {
  // The record, or the process ends here: help and version go to standard output with status 0,
  // a refused command line to standard error with status 2. The environment is passed in, so
  // that NOTES_DIR is read; without it no variable would be.
  const notes::Notes cli =
      args::parse_record_or_exit<notes::root>(argc, argv, args::Environment(environ));
  field("dir", cli.dir);
  std::visit([](const auto& command) { show(command); }, cli.command.value);
  // Output that never arrived is a failure, as it is after --help.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "notes: writing to standard output failed: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
