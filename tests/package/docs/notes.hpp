/*
 * Binds a command line to plain structs through member pointers, all as compile-time constants.
 * Each record ties one struct to a command name and its fields, and each table groups the records
 * for one variant of commands. A record refers to tables and a table to records, so the
 * declarations run from the leaves up to the root, which parsing, rendering and documentation all
 * start from.
 */
#pragma once
// The command line of `notes`, a program of another project: declared once, parsed by
// main.cpp, and documented by vesk_generate_docs (CMakeLists.txt).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <vesk/args/record.hpp>
#include <vesk/args/validate.hpp>

namespace notes {

namespace args = vesk::args;

enum class Format { plain, json };
// The names stand in the order of the enumerators: index 0 is plain and index 1 is json. Change
// both lists together.
inline constexpr std::string_view kFormats[] = {"plain", "json"};
// The parameter is unnamed because only its type matters: it selects the overload, and every
// Format gives the same list.
constexpr std::span<const std::string_view> choices_of(Format) noexcept {
  return kFormats;
}

struct Add {
  std::string text;
  std::vector<std::string> tag;
};
struct List {
  // The initializer is what a List built by hand holds; the record below declares "10" as the
  // default on the command line.
  std::uint64_t limit = 0;
  Format format = Format::plain;
  bool all = false;
  bool archived = false;
};
struct Remove {
  std::string id;
  bool force = false;
};
struct Rename {
  std::string from;
  std::string to;
};
struct TagCommands {
  std::variant<Rename> value;
};
struct Tags {
  TagCommands command;
};
struct Commands {
  std::variant<Add, List, Remove, Tags> value;
};
// The optional leaves room for a command line without a command, so readers must test it before
// dereferencing.
struct Cli {
  std::optional<Commands> command;
};

inline constexpr auto add =
    args::record<Add>("add")
        .about("Add a note")
        .fields(args::positional(&Add::text, "text").help("What the note says"),
                args::option(&Add::tag, "tag").help("A tag to file it under (repeatable)"));

inline constexpr auto list =
    args::record<List>("list")
        .about("List the notes, newest first")
        .alias("ls")
        .fields(args::option(&List::limit, "limit").default_value("10").help("How many"),
                args::option(&List::format, "format").default_value("plain").help("How"),
                args::option(&List::all, "all").help("Archived notes too"),
                args::option(&List::archived, "archived")
                    .help("Archived notes only")
                    .conflicts_with("all"));

inline constexpr auto remove =
    args::record<Remove>("remove")
        .about("Remove a note")
        .fields(args::positional(&Remove::id, "id").help("The note's number"),
                args::option(&Remove::force, "force").help("Even when it is pinned"));

inline constexpr auto rename =
    args::record<Rename>("rename")
        .about("Rename a tag")
        .fields(args::positional(&Rename::from, "from"), args::positional(&Rename::to, "to"));

inline constexpr args::Table<TagCommands, rename> tag_table{};

inline constexpr auto tags = args::record<Tags>("tags")
                                 .about("Manage tags")
                                 .fields(args::subcommands(&Tags::command, "command", tag_table));

// The records follow the order of the alternatives in Commands: Add, List, Remove, Tags. A new
// command needs an alternative there and its record here.
inline constexpr args::Table<Commands, add, list, remove, tags> table{};

inline constexpr auto root = args::record<Cli>("notes")
                                 .about("Keep short notes")
                                 .version("2.1.0")
                                 .arg_required_else_help()
                                 .fields(args::subcommands(&Cli::command, "command", table));

// Evaluated while compiling, so a declaration that the validation refuses stops the build instead
// of failing at run time.
static_assert(args::validate<root>());

/// The declared command line, as `vesk_generate_docs` takes it.
inline args::Command command() {
  return args::declare<root>();
}

}  // namespace notes
