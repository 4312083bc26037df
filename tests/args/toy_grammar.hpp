#pragma once
// A small grammar for the parser tests, and a rendering of matches that a table can compare.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <vesk/args/args.hpp>
#include <vesk/args/validate.hpp>

namespace vesk::args::toy {

// Long enough to wrap, exactly at the last column when characters (not bytes) are counted.
inline constexpr std::string_view kPathHelp =
    "Where the entry is stored. Its bytes are kept as given: “café”, or a name that is "
    "not valid UTF-8, reaches the file system unchanged";

inline constexpr Arg kAddArgs[] = {
    Arg("name").required().help("Entry name"),
    Arg("mode").default_value("listen").help("How to add"),
    Arg("count").long_name("count").kind(ValueKind::u64).default_value("5").help("How many"),
    Arg("limit").long_name("limit").kind(ValueKind::u32).help("Upper bound"),
    Arg("path").long_name("path").kind(ValueKind::path).help(kPathHelp),
    Arg("force")
        .long_name("force")
        .short_name('f')
        .kind(ValueKind::flag)
        .conflicts_with("dry")
        .help("Overwrite"),
    Arg("dry").long_name("dry").kind(ValueKind::flag).help("Only show what would change"),
    Arg("message").long_name("message").short_name('m').help("Note to attach"),
    Arg("tag").long_name("tag").multiple().help("Label (repeatable)"),
};

inline constexpr Arg kRunArgs[] = {
    Arg("message").long_name("message").short_name('m').help("Note to attach"),
    Arg("force").long_name("force").kind(ValueKind::flag).help("Run even if busy"),
    Arg("words").trailing().help("Words to run"),
};

inline constexpr Arg kShowArgs[] = {
    Arg("name").required().help("Remote name"),
    Arg("branch").help("Branch to show"),
};

inline constexpr Command kRemoteCommands[] = {
    Command("show").about("Show one remote").args(kShowArgs),
    Command("prune").about("Drop stale remotes"),
};

inline constexpr Arg kRemoteArgs[] = {
    Arg("verbose").long_name("verbose").kind(ValueKind::flag).help("Say more"),
};

inline constexpr Arg kPickArgs[] = {
    Arg("file").long_name("file").kind(ValueKind::path).help("Read from a file"),
    Arg("url").long_name("url").help("Read from a URL"),
    Arg("left").long_name("left").kind(ValueKind::flag).help("Take the left side"),
    Arg("right").long_name("right").kind(ValueKind::flag).help("Take the right side"),
};

inline constexpr std::string_view kInputMembers[] = {"file", "url"};
inline constexpr std::string_view kSideMembers[] = {"left", "right"};

inline constexpr Group kPickGroups[] = {
    Group("input").members(kInputMembers).required(true),
    Group("side").members(kSideMembers).multiple(false),
};

inline constexpr std::string_view kPickAbout =
    "Pick an input. One of --file and --url must be given, both are allowed; of --left and "
    "--right at most one may be given, since an entry has only one side to take it from";

inline constexpr Command kToolCommands[] = {
    Command("add").about("Add an entry").alias("a").args(kAddArgs),
    Command("run").about("Run a list of words").args(kRunArgs),
    Command("secret").about("Internal").hidden(),
    Command("remote")
        .about("Manage remotes")
        .args(kRemoteArgs)
        .subcommands(kRemoteCommands)
        .subcommand_required()
        .arg_required_else_help(),
    Command("pick")
        .about("Pick an input")
        .long_about(kPickAbout)
        .args(kPickArgs)
        .groups(kPickGroups),
};

inline constexpr Arg kToolArgs[] = {
    Arg("quiet").long_name("quiet").short_name('q').kind(ValueKind::flag).help("Print less"),
};

inline constexpr Command kTool = Command("tool")
                                     .about("Tool for exercising the argument parser.")
                                     .version("1.2.3")
                                     .args(kToolArgs)
                                     .subcommands(kToolCommands)
                                     .arg_required_else_help();

// The whole tree is built, and checked, at compile time, with either compiler.
static_assert(validate(kTool));
static_assert(kTool.find_subcommand("a")->find_arg("force")->conflict() == "dry");

inline const Command& sub(const Command& parent, std::string_view name) {
  return *parent.find_subcommand(name);
}

/// Keeps the words alive for as long as the matches that borrow them.
struct Argv {
  explicit Argv(const std::vector<std::string_view>& words, std::string_view program = "tool")
      : storage(words.begin(), words.end()) {
    storage.insert(storage.begin(), std::string(program));
    for (const std::string& w : storage) views.push_back(w);
  }
  std::vector<std::string> storage;
  std::vector<std::string_view> views;
};

/// The record `S` describes, parsed from `words` after the program `program` and rendered; or
/// its error as `!kind: reason`.
template <const auto& S>
std::string record_outcome(const std::vector<std::string_view>& words, std::string_view program,
                           const Environment& env = {}) {
  const Argv argv(words, program);
  const auto result = parse_record<S>(argv.views, env);
  if (!result)
    return "!" + std::string(to_string(result.error().kind())) + ": " + result.error().reason();
  std::string out;
  render_record<S>(out, *result);
  return out;
}

/// Every remaining value of every argument, in declaration order, then the chosen subcommand:
/// `quiet=false* add name=x mode=listen* tag=[a,b]`. A `*` marks a value that stands in from a
/// default. Reading consumes the matches.
inline std::string render(Matches& m) {
  std::string out;
  auto put = [&out](std::string_view text) {
    if (!out.empty()) out += ' ';
    out += text;
  };
  for (const Arg& arg : m.command().args()) {
    const std::string_view id = arg.id();
    std::vector<std::string> values;
    // remove_one until empty, so each value's own source can be asked first; bounded, so that
    // a removal that takes nothing shows as a wrong rendering rather than a hang.
    auto read = [&](auto tag, auto show) {
      using T = decltype(tag);
      while (auto source = m.source(id)) {
        auto value = m.remove_one<T>(id);
        if (!value || values.size() == 100) {
          values.push_back("<unreadable>");
          break;
        }
        values.push_back(show(*value) + (*source == ValueSource::default_value ? "*" : ""));
      }
    };
    switch (arg.kind()) {
      case ValueKind::text:
        read(std::string{}, [](const std::string& s) { return s; });
        break;
      case ValueKind::path:
        read(std::filesystem::path{}, [](const std::filesystem::path& p) { return p.native(); });
        break;
      case ValueKind::u64:
        read(std::uint64_t{}, [](std::uint64_t n) { return std::to_string(n); });
        break;
      case ValueKind::u32:
        read(std::uint32_t{}, [](std::uint32_t n) { return std::to_string(n); });
        break;
      case ValueKind::flag:
        read(bool{}, [](bool b) { return std::string(b ? "true" : "false"); });
        break;
      case ValueKind::integer:
        read(std::int64_t{}, [](std::int64_t n) { return std::to_string(n); });
        break;
      case ValueKind::real:
        read(double{}, [](double x) { return std::to_string(x); });
        break;
    }
    if (values.empty()) continue;
    std::string joined;
    for (std::size_t i = 0; i < values.size(); ++i) joined += (i == 0 ? "" : ",") + values[i];
    const bool list = arg.is_multiple();
    put(std::string(id) + "=" + (list ? "[" + joined + "]" : joined));
  }
  if (auto sub = m.remove_subcommand()) {
    put(sub->name);
    const std::string rest = render(sub->matches);
    if (!rest.empty()) put(rest);
  }
  return out;
}

}  // namespace vesk::args::toy
