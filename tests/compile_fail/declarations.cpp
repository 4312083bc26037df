// Declarations the compiler must refuse. Each case is compiled on its own (`-DCASE_<name>`) and
// must fail with the mistake named in the diagnostic; with no case selected, the file must
// compile, which shows that only the mistake is refused.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <vesk/args/record.hpp>
#include <vesk/args/validate.hpp>

namespace vesk::args::compile_fail {

// A well-formed tree: each case below breaks one thing of it.
inline constexpr Arg kArgs[] = {
    Arg("name").required(),
    Arg("mode"),
    Arg("force").long_name("force").short_name('f').kind(ValueKind::flag),
    Arg("dry").long_name("dry").kind(ValueKind::flag).conflicts_with("force"),
};
inline constexpr std::string_view kMembers[] = {"force", "dry"};
inline constexpr Group kGroups[] = {Group("modes").members(kMembers)};
inline constexpr Command kSubs[] = {
    Command("add").args(kArgs).groups(kGroups),
    Command("remove").alias("rm"),
};
inline constexpr Command kTool = Command("tool").subcommands(kSubs);
static_assert(validate(kTool));

struct Entry {
  std::string name;
  std::optional<std::string> note;
  bool force = false;
};
inline constexpr auto kEntry =
    record<Entry>("entry").fields(positional(&Entry::name, "name"),
                                  positional(&Entry::note, "note"), option(&Entry::force, "force"));
static_assert(validate<kEntry>());

#if defined(CASE_duplicate_long_option)
inline constexpr Arg kBad[] = {Arg("a").long_name("same"), Arg("b").long_name("same")};
static_assert(validate(Command("tool").args(kBad)));
#endif

#if defined(CASE_builtin_long_option)
inline constexpr Arg kBad[] = {Arg("a").long_name("help")};
static_assert(validate(Command("tool").args(kBad)));
#endif

#if defined(CASE_duplicate_short_option)
inline constexpr Arg kBad[] = {Arg("a").long_name("a").short_name('x'),
                               Arg("b").long_name("b").short_name('x')};
static_assert(validate(Command("tool").args(kBad)));
#endif

#if defined(CASE_duplicate_command_name)
inline constexpr Command kBad[] = {Command("add"), Command("add")};
static_assert(validate(Command("tool").subcommands(kBad)));
#endif

#if defined(CASE_duplicate_alias)
inline constexpr Command kBad[] = {Command("add").alias("a"), Command("append").alias("a")};
static_assert(validate(Command("tool").subcommands(kBad)));
#endif

#if defined(CASE_alias_shadows_a_name)
inline constexpr Command kNested[] = {Command("add"), Command("append").alias("add")};
inline constexpr Command kBad[] = {Command("deep").subcommands(kNested)};
static_assert(validate(Command("tool").subcommands(kBad)));
#endif

#if defined(CASE_conflict_names_no_argument)
inline constexpr Arg kBad[] = {Arg("a").long_name("a").kind(ValueKind::flag).conflicts_with("b")};
static_assert(validate(Command("tool").args(kBad)));
#endif

#if defined(CASE_group_member_names_no_argument)
inline constexpr Arg kBad[] = {Arg("a").long_name("a")};
inline constexpr std::string_view kBadMembers[] = {"a", "b"};
inline constexpr Group kBadGroups[] = {Group("g").members(kBadMembers)};
static_assert(validate(Command("tool").args(kBad).groups(kBadGroups)));
#endif

#if defined(CASE_required_positional_after_optional_one)
inline constexpr Arg kBad[] = {Arg("first"), Arg("second").required()};
static_assert(validate(Command("tool").args(kBad)));
#endif

#if defined(CASE_list_positional_is_not_the_last_positional)
inline constexpr Arg kBad[] = {Arg("words").trailing(), Arg("last")};
static_assert(validate(Command("tool").args(kBad)));
#endif

#if defined(CASE_record_row_missing)
inline constexpr auto kBad =
    record<Entry>("entry").fields(positional(&Entry::name, "name"), option(&Entry::force, "force"));
static_assert(validate<kBad>());
#endif

#if defined(CASE_record_member_bound_twice)
inline constexpr auto kBad = record<Entry>("entry").fields(positional(&Entry::name, "name"),
                                                           positional(&Entry::name, "again"),
                                                           option(&Entry::force, "force"));
static_assert(validate<kBad>());
#endif

#if defined(CASE_record_rows_clash)
// Two rows with the same long option: the record's own command is checked too.
struct Pair {
  bool left = false;
  bool right = false;
};
inline constexpr auto kBad = record<Pair>("pair").fields(
    option(&Pair::left, "left").long_name("same"), option(&Pair::right, "right").long_name("same"));
static_assert(validate<kBad>());
#endif

#if defined(CASE_record_in_a_table_broken)
// A mistake in a record reached through a subcommand member is found from the root.
struct Leaf {
  std::string id;
  std::string other;
};
struct Set {
  std::variant<Leaf> value;
};
struct Root {
  Set command;
};
inline constexpr auto kLeaf = record<Leaf>("leaf").fields(positional(&Leaf::id, "id"));
inline constexpr Table<Set, kLeaf> kSet{};
inline constexpr auto kRoot =
    record<Root>("root").fields(subcommands(&Root::command, "command", kSet));
static_assert(validate<kRoot>());
#endif

}  // namespace vesk::args::compile_fail

int main() {}
