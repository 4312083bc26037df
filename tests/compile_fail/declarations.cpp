// Declarations the compiler must refuse. Each case is compiled on its own (`-DCASE_<name>`) and
// must fail with the mistake named in the diagnostic; with no case selected, the file must
// compile, which shows that only the mistake is refused.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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
// These are argument ids, not option spellings; both must be found among the arguments of the
// command that carries the group.
inline constexpr std::string_view kMembers[] = {"force", "dry"};
inline constexpr Group kGroups[] = {Group("modes").members(kMembers)};
// "add" takes kArgs and kGroups together because the group's members "force" and "dry" are ids
// from kArgs; the group on a command without those arguments would be refused.
inline constexpr Command kSubs[] = {
    Command("add").args(kArgs).groups(kGroups),
    Command("remove").alias("rm"),
};
inline constexpr Command kTool = Command("tool").subcommands(kSubs);
// The baseline for the plain-command cases: if this failed, each case would fail too, and a
// refusal would no longer prove anything about its one mistake.
static_assert(validate(kTool));

struct Entry {
  std::string name;
  std::optional<std::string> note;
  bool force = false;
};
// Each of the three members of Entry has exactly one row. The cases for a missing row and a twice
// bound member break this, so a member added to Entry needs a row here as well.
inline constexpr auto kEntry =
    record<Entry>("entry").fields(positional(&Entry::name, "name"),
                                  positional(&Entry::note, "note"), option(&Entry::force, "force"));
// The record is passed as a template argument, unlike the command above, so it must be a constant
// of a type the language allows there.
static_assert(validate<kEntry>());

// Every built-in value type with a default that reads, and the rules a declaration adds.
enum class Shade : std::uint8_t { light, dark };
// The names stand in the order of the enumerators: "light" at index 0, "dark" at 1.
inline constexpr std::string_view kShades[] = {"light", "dark"};
// The parameter is unnamed because only its type matters, to pick the overload for Shade. The
// returned span stays valid since kShades has static storage.
constexpr std::span<const std::string_view> choices_of(Shade) {
  return kShades;
}
// Negative numbers work too: -4 % 2 is 0, while -3 % 2 is -1 and so not even. It is constexpr so
// that a default can be checked while compiling.
constexpr bool is_even(int n) {
  return n % 2 == 0;
}
// Counts bytes, not characters, so up to seven bytes pass. Its string parameter is what makes it
// the wrong check for a number further down.
constexpr bool is_short(const std::string& s) {
  return s.size() < 8;
}
struct Settings {
  std::uint64_t count = 0;
  std::uint32_t limit = 0;
  int offset = 0;
  double ratio = 0;
  std::chrono::seconds wait{};
  Shade shade = Shade::light;
  std::string name;
  std::optional<std::string> dir;
  std::vector<std::string> tags;
};
// Each default satisfies its own rules: 4294967295 is the largest 32-bit value; -4 is at least -10
// and even; 0.5 lies within 0 and 1; "1m30s" is 90 seconds, under the 3600 of an hour; "dark" is
// in kShades; and the bytes C3 A9 are a complete UTF-8 character. The default cases below each
// spoil one of these, so keep a working counterpart here when adding one.
inline constexpr auto kSettings =
    record<Settings>("settings")
        .fields(
            option(&Settings::count, "count").default_value("5"),
            option(&Settings::limit, "limit").default_value("4294967295"),
            option(&Settings::offset, "offset")
                .default_value("-4")
                .at_least(-10)
                .check<is_even>("even"),
            option(&Settings::ratio, "ratio").default_value("0.5").between(0.0, 1.0),
            option(&Settings::wait, "wait").default_value("1m30s").at_most(std::chrono::hours(1)),
            option(&Settings::shade, "shade").default_value("dark"),
            option(&Settings::name, "name").default_value("caf\xC3\xA9"),
            option(&Settings::dir, "dir").env("SETTINGS_DIR").needs("name").conflicts_with("tags"),
            positional(&Settings::tags, "tags").required());
static_assert(validate<kSettings>());

// A type of no value type, for the cases that bind one.
struct Color {
  int rgb = 0;
};

#if defined(CASE_duplicate_long_option)
// The ids differ, so only the long name collides. The cases can all reuse the name kBad because
// one at a time is compiled.
inline constexpr Arg kBad[] = {Arg("a").long_name("same"), Arg("b").long_name("same")};
static_assert(validate(Command("tool").args(kBad)));
#endif

#if defined(CASE_builtin_long_option)
// Nothing else in this table is called "help", so the clash can only be with the built-in option.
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
// The alias of "append" equals the name of its sibling, which would leave the word "add" with two
// meanings.
inline constexpr Command kNested[] = {Command("add"), Command("append").alias("add")};
// The root holds only "deep" and is fine by itself, so the mistake is found only if validation
// descends into nested commands.
inline constexpr Command kBad[] = {Command("deep").subcommands(kNested)};
static_assert(validate(Command("tool").subcommands(kBad)));
#endif

#if defined(CASE_conflict_names_no_argument)
inline constexpr Arg kBad[] = {Arg("a").long_name("a").kind(ValueKind::flag).conflicts_with("b")};
static_assert(validate(Command("tool").args(kBad)));
#endif

#if defined(CASE_group_member_names_no_argument)
inline constexpr Arg kBad[] = {Arg("a").long_name("a")};
// "a" exists and "b" does not, so a check that looked at the first member alone would miss it.
inline constexpr std::string_view kBadMembers[] = {"a", "b"};
inline constexpr Group kBadGroups[] = {Group("g").members(kBadMembers)};
static_assert(validate(Command("tool").args(kBad).groups(kBadGroups)));
#endif

#if defined(CASE_required_positional_after_optional_one)
// Without a long or short name both are positional. A single word would go to "first" and leave
// the required "second" empty.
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
// The ids "name" and "again" differ, so this is no duplicate id. Three rows for three members also
// means that comparing counts would not notice that name is bound twice and note never.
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
// The member other has no row. The assertion names only kRoot, so the check has to go from there
// through kSet to this record.
inline constexpr auto kLeaf = record<Leaf>("leaf").fields(positional(&Leaf::id, "id"));
inline constexpr Table<Set, kLeaf> kSet{};
inline constexpr auto kRoot =
    record<Root>("root").fields(subcommands(&Root::command, "command", kSet));
static_assert(validate<kRoot>());
#endif

// Defaults that do not read, one per value type: refused as the argument is declared, naming it.
#if defined(CASE_default_u64_that_is_no_number)
inline constexpr auto kBad = option(&Settings::count, "count").default_value("5s");
#endif

#if defined(CASE_default_u32_past_its_maximum)
// This is 2^32 + 1: cut down to 32 bits it would quietly become 1, so the reader must detect the
// overflow.
inline constexpr auto kBad = option(&Settings::limit, "limit").default_value("4294967297");
#endif

#if defined(CASE_default_int_that_is_no_number)
inline constexpr auto kBad = option(&Settings::offset, "offset").default_value("ten");
#endif

#if defined(CASE_default_double_out_of_range)
// The text is a well-formed number, but the largest double is about 1.8e308.
inline constexpr auto kBad = option(&Settings::ratio, "ratio").default_value("1e999");
#endif

#if defined(CASE_default_duration_without_unit)
inline constexpr auto kBad = option(&Settings::wait, "wait").default_value("30");
#endif

#if defined(CASE_default_choice_that_is_no_name)
inline constexpr auto kBad = option(&Settings::shade, "shade").default_value("pink");
#endif

#if defined(CASE_default_text_that_is_no_utf8)
// In UTF-8 the byte E9 opens a three-byte sequence, and here the string ends right after it.
inline constexpr auto kBad = option(&Settings::name, "name").default_value("caf\xE9");
#endif

#if defined(CASE_default_outside_the_range)
// The bound is set before the default, and -4 lies below -3. The next case uses the opposite
// order, default first and rule second, so both calls have to compare the two.
inline constexpr auto kBad = option(&Settings::offset, "offset").at_least(-3).default_value("-4");
#endif

#if defined(CASE_default_that_fails_the_check)
// 3 % 2 is 1, so the check that arrives after the default must still be applied to it.
inline constexpr auto kBad =
    option(&Settings::offset, "offset").default_value("3").check<is_even>("an even number");
#endif

#if defined(CASE_default_on_a_plain_argument)
inline constexpr Arg kBad[] = {Arg("count").kind(ValueKind::u64).default_value("5s")};
#endif

// Relations, ranges, checks and environment variables.
#if defined(CASE_requirement_names_no_argument)
inline constexpr Arg kBad[] = {Arg("a").long_name("a").needs("b")};
static_assert(validate(Command("tool").args(kBad)));
#endif

#if defined(CASE_argument_conflicts_with_what_it_needs)
// Both relations name an existing argument, so neither is refused for an unknown id; together they
// mean that "a" could never be given.
inline constexpr Arg kBad[] = {Arg("a").long_name("a").conflicts_with("b").needs("b"),
                               Arg("b").long_name("b")};
static_assert(validate(Command("tool").args(kBad)));
#endif

#if defined(CASE_too_many_relations)
// Five conflicts and four requirements make nine names over two calls. There is no validate()
// here: the declaration itself must fail, before it matters that none of these ids exist.
inline constexpr Arg kBad =
    Arg("a").conflicts_with("b", "c", "d", "e", "f").needs("g", "h", "i", "j");
#endif

#if defined(CASE_second_check_on_an_argument)
inline constexpr auto kBad =
    option(&Settings::offset, "offset").check<is_even>("even").check<is_even>("even");
#endif

#if defined(CASE_flag_with_environment_variable)
inline constexpr Arg kBad[] = {Arg("all").long_name("all").kind(ValueKind::flag).env("ALL")};
static_assert(validate(Command("tool").args(kBad)));
#endif

#if defined(CASE_flag_with_default)
inline constexpr Arg kBad[] = {
    Arg("all").long_name("all").kind(ValueKind::flag).default_value("1")};
static_assert(validate(Command("tool").args(kBad)));
#endif

#if defined(CASE_choices_on_a_number)
inline constexpr Arg kBad[] = {Arg("n").long_name("n").kind(ValueKind::u64).choices(kShades)};
static_assert(validate(Command("tool").args(kBad)));
#endif

#if defined(CASE_range_on_text)
inline constexpr Arg kBad[] = {Arg("name").long_name("name").at_least(1)};
static_assert(validate(Command("tool").args(kBad)));
#endif

#if defined(CASE_range_of_durations_on_a_number)
inline constexpr Arg kBad[] = {
    Arg("n").long_name("n").kind(ValueKind::u64).at_most(std::chrono::seconds(5))};
static_assert(validate(Command("tool").args(kBad)));
#endif

#if defined(CASE_range_that_is_empty)
// The lower bound 10 is above the upper bound 1, so no count could satisfy it. All nine members
// are bound, to keep a missing row from being the reason for the refusal.
inline constexpr auto kBad =
    record<Settings>("settings")
        .fields(option(&Settings::count, "count").between(10U, 1U),
                option(&Settings::limit, "limit"), option(&Settings::offset, "offset"),
                option(&Settings::ratio, "ratio"), option(&Settings::wait, "wait"),
                option(&Settings::shade, "shade"), option(&Settings::name, "name"),
                option(&Settings::dir, "dir"), positional(&Settings::tags, "tags"));
static_assert(validate<kBad>());
#endif

#if defined(CASE_range_outside_the_type)
// 5,000,000,000 fits the 64-bit bound but exceeds 4,294,967,295, the maximum of the argument's
// 32-bit kind.
inline constexpr Arg kBad[] = {
    Arg("n").long_name("n").kind(ValueKind::u32).at_least(std::uint64_t{5'000'000'000})};
static_assert(validate(Command("tool").args(kBad)));
#endif

#if defined(CASE_check_on_values_of_another_type)
inline constexpr Arg kBad[] = {
    Arg("n").long_name("n").kind(ValueKind::u64).check<is_short>("short")};
static_assert(validate(Command("tool").args(kBad)));
#endif

#if defined(CASE_trailing_argument_is_not_positional)
inline constexpr Arg kBad[] = {Arg("words").long_name("words").trailing()};
static_assert(validate(Command("tool").args(kBad)));
#endif

#if defined(CASE_duplicate_argument_id)
// The long names differ and only the id repeats. Relations and groups refer to arguments by id, so
// a shared one would be ambiguous.
inline constexpr Arg kBad[] = {Arg("a").long_name("a"), Arg("a").long_name("b")};
static_assert(validate(Command("tool").args(kBad)));
#endif

// Member types no value type reads: one message, which says what to do.
#if defined(CASE_table_without_a_schema_for_an_alternative)
// Two schemas of one record, none of the other: the table names the missing alternative's
// schema as the mistake, not the order.
struct Left {};
struct Right {};
struct Pair {
  std::variant<Left, Right> value;
};
inline constexpr auto kLeft = record<Left>("left");
inline constexpr auto kAlsoLeft = record<Left>("also-left");
// Two schemas for two alternatives, so the count agrees; only matching each schema to its record
// type shows that Right has none.
inline constexpr Table<Pair, kLeft, kAlsoLeft> kBad{};
#endif

#if defined(CASE_unsupported_member_type)
struct Paint {
  Color color;
};
inline constexpr auto kBad = record<Paint>("paint").fields(option(&Paint::color, "color"));
#endif

#if defined(CASE_unsupported_optional_member)
struct Paint {
  // Entry::note shows that an optional is accepted as such, so the refusal has to come from the
  // type inside it.
  std::optional<Color> color;
};
inline constexpr auto kBad = record<Paint>("paint").fields(option(&Paint::color, "color"));
#endif

#if defined(CASE_unsupported_character_member)
struct Key {
  char key = 0;
};
inline constexpr auto kBad = record<Key>("key").fields(option(&Key::key, "key"));
#endif

#if defined(CASE_unsupported_long_double_member)
struct Scale {
  long double factor = 0;
};
inline constexpr auto kBad = record<Scale>("scale").fields(option(&Scale::factor, "factor"));
#endif

#if defined(CASE_unsupported_duration_of_floating_ticks)
struct Wait {
  // Settings::wait is accepted because std::chrono::seconds counts in whole ticks; here the tick
  // count is a double.
  std::chrono::duration<double> wait{};
};
inline constexpr auto kBad = record<Wait>("wait").fields(option(&Wait::wait, "wait"));
#endif

#if defined(CASE_unsupported_argument_type)
inline constexpr Arg kBad = Arg("color").value<Color>();
#endif

#if defined(CASE_list_of_flags)
struct Flags {
  // std::vector<bool> is a packed specialization whose elements are proxies, not bool objects,
  // unlike the list of strings in Settings::tags.
  std::vector<bool> on;
};
inline constexpr auto kBad = record<Flags>("flags").fields(option(&Flags::on, "on"));
#endif

#if defined(CASE_required_single_value)
// The list Settings::tags accepts required(), but this row binds a single optional value, and the
// call is refused on it.
inline constexpr auto kBad = option(&Entry::note, "note").required();
#endif

}  // namespace vesk::args::compile_fail

// All checks happen while compiling; the empty main only lets the file with no case selected build
// as a program.
int main() {}
