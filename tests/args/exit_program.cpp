// A small program that parses its command line with `parse_record_or_exit`, its environment
// passed in, and prints the record it got: run as a process by the tests.

#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <vesk/args/exit.hpp>

namespace {

namespace args = vesk::args;

struct Add {
  std::vector<std::string> text;
  // Stays empty, shown as `None`, when neither `--dir` nor the `NOTES_DIR` variable gives a value.
  std::optional<std::string> dir;
};
struct Show {
  // The zero is only a starting value: without `--count` the declaration below supplies 10, and a
  // typed 0 is refused as outside 1 to 100.
  std::uint32_t count = 0;
};
struct Jobs {
  std::variant<Add, Show> value;
};
struct Notes {
  bool verbose = false;
  Jobs command;
};

inline constexpr auto kAdd =
    args::record<Add>("add")
        .about("Add a note")
        .fields(args::positional(&Add::text, "text").required(),
                args::option(&Add::dir, "dir").env("NOTES_DIR").help("Where notes are kept"));
inline constexpr auto kShow =
    args::record<Show>("show")
        .about("Show the latest notes")
        .fields(args::option(&Show::count, "count").default_value("10").between(1U, 100U));
// Has to follow `kAdd` and `kShow`, which it takes as template arguments, and come before
// `kNotes`, which uses it.
inline constexpr args::Table<Jobs, kAdd, kShow> kJobs{};
inline constexpr auto kNotes = args::record<Notes>("notes")
                                   .about("Keeps notes")
                                   .version("0.3")
                                   .arg_required_else_help()
                                   .fields(args::option(&Notes::verbose, "verbose"),
                                           args::subcommands(&Notes::command, "command", kJobs));

}  // namespace

int main(int argc, char** argv) {
  // Returns only with a filled record; help, version and refusals end the process inside the call.
  const Notes notes = args::parse_record_or_exit<kNotes>(argc, argv, args::Environment(environ));
  std::string out;
  args::render_record<kNotes>(out, notes);
  out += '\n';
  // `fwrite` may only fill the buffer, so the flush is what reveals a failed write and turns it
  // into status 1.
  return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() && std::fflush(stdout) == 0
             ? 0
             : 1;
}
