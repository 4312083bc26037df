#pragma once
// The command line of `notes`, declared once: main.cpp parses it, and vesk_generate_docs
// (CMakeLists.txt) writes the completions and manual pages from it.

#include <chrono>
#include <cstdint>
#include <filesystem>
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

// A choice among names: the enum, and its names in the same order, found by `choices_of`.
enum class Format { plain, json, table };
inline constexpr std::string_view kFormats[] = {"plain", "json", "table"};
constexpr std::span<const std::string_view> choices_of(Format) noexcept {
  return kFormats;
}

// A struct per command: its members are what the command line gives it. The type decides the
// kind of argument: a list (`std::vector`), a number, a flag (`bool`), one that may be absent
// (`std::optional`).
struct Add {
  std::vector<std::string> text;
  std::vector<std::string> tag;
};
struct List {
  std::uint32_t limit = 0;
  Format format = Format::plain;
  std::optional<std::chrono::seconds> since;
  bool all = false;
  bool archived = false;
};
struct TagAdd {
  std::string tag;
  std::vector<std::uint64_t> ids;
};
struct TagRemove {
  std::string tag;
  std::vector<std::uint64_t> ids;
};
// A set of subcommands: a variant with one record per alternative.
struct TagCommands {
  std::variant<TagAdd, TagRemove> value;
};
struct Tag {
  TagCommands command;
};
struct Commands {
  std::variant<Add, List, Tag> value;
};
struct Notes {
  std::filesystem::path dir;
  Commands command;
};

// A declaration per record: a row per member, in order. `positional` or `option` (`--limit`,
// from the id); help texts, defaults, ranges and relations are set on the row.
inline constexpr auto add =
    args::record<Add>("add")
        .about("Add a note")
        .fields(args::positional(&Add::text, "text").required().help("What the note says"),
                args::option(&Add::tag, "tag").short_name('t').help("A tag (repeatable)"));

inline constexpr auto list =
    args::record<List>("list")
        .about("List notes, newest first")
        .alias("ls")
        .fields(args::option(&List::limit, "limit")
                    .default_value("10")
                    .between(1U, 1000U)
                    .help("How many at most"),
                args::option(&List::format, "format").default_value("plain").help("How to show"),
                args::option(&List::since, "since").help("Only newer ones, e.g. 2d or 1h30m"),
                args::option(&List::all, "all").help("Archived notes too"),
                args::option(&List::archived, "archived")
                    .help("Archived notes only")
                    .conflicts_with("all"));

inline constexpr auto tag_add =
    args::record<TagAdd>("add")
        .about("Tag notes")
        .fields(args::positional(&TagAdd::tag, "tag"),
                args::positional(&TagAdd::ids, "id").required().help("The notes' numbers"));

inline constexpr auto tag_remove =
    args::record<TagRemove>("remove")
        .about("Untag notes")
        .fields(args::positional(&TagRemove::tag, "tag"),
                args::positional(&TagRemove::ids, "id").help("The notes' numbers (default: all)"));

// A table names the declaration of each alternative, in the variant's order.
inline constexpr args::Table<TagCommands, tag_add, tag_remove> tag_table{};
inline constexpr auto tag = args::record<Tag>("tag")
                                .about("Tag and untag notes")
                                .fields(args::subcommands(&Tag::command, "command", tag_table));

inline constexpr args::Table<Commands, add, list, tag> table{};
inline constexpr auto root = args::record<Notes>("notes")
                                 .about("Keep short notes")
                                 .version("1.0.0")
                                 .arg_required_else_help()
                                 .fields(args::option(&Notes::dir, "dir")
                                             .env("NOTES_DIR")  // when --dir is not given
                                             .default_value(".notes")
                                             .help("Where notes are kept"),
                                         args::subcommands(&Notes::command, "command", table));

// Mistakes in the rows (a misspelt id, two options named alike) stop the compiler here.
static_assert(args::validate<root>());

}  // namespace notes
