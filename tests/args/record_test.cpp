/*
 * Tests the binding of plain structs to command schemas, from declaration to rendered record. A
 * small household tree is declared at compile time: schemas tie members to arguments, and tables
 * tie the alternatives of a variant to subcommands. The tests look at the commands derived from
 * it, parse words into records and render them back to text for comparison. Others skip the parser
 * and convert hand-made matches, or fill and render a table directly, to reach states that parsing
 * would not produce.
 */
#include <vesk/args/record.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <vesk/args/alternatives.hpp>
#include <vesk/args/help.hpp>
#include <vesk/args/parse.hpp>
#include <vesk/args/validate.hpp>
#include "toy_grammar.hpp"

namespace vesk::args {
namespace {

// A small record tree: a root with a flag and an optional job, two jobs, one a choice enum.
enum class Shade : std::uint8_t { light, dark };
// The words stand in the order of the enumerators, light at 0 and dark at 1. The list carries no
// enumerator values, so position is all that ties a word to its value.
inline constexpr std::string_view kShades[] = {"light", "dark"};
// The parameter is unnamed because only its type matters: it selects the overload for `Shade`.
constexpr std::span<const std::string_view> choices_of(Shade) {
  return kShades;
}

// The member types carry meaning: a plain string is required, an optional may be missing, a vector
// collects repeated values and a bool is a flag.
struct Paint {
  std::string wall;
  std::optional<std::string> note;
  std::uint64_t coats = 0;
  bool dry_run = false;
  Shade shade = Shade::light;
  std::optional<std::uint32_t> limit;
  std::vector<std::string> rooms;
};
// Without fields it gets no argument group and renders as its bare name.
struct CleanUp {};
// The order of the alternatives matters: `Paint` has index 0 and `CleanUp` index 1, and the tables
// and tests below count on that.
struct Jobs {
  std::variant<Paint, CleanUp> value;
};
struct House {
  bool quiet = false;
  std::optional<Jobs> job;
};
// The member is not optional, unlike `House::job`, and that alone makes the subcommand required.
struct Crew {
  Jobs work;
};

// The quoted names are the ids used for lookup and rendering, and they may differ from the member:
// `rooms` goes by `room`. In the long option an underscore becomes a dash, so `dry_run` is typed
// `--dry-run`. `coats` and `shade` are plain members that stay optional on the command line only
// because they have defaults.
inline constexpr auto paint =
    record<Paint>("paint")
        .about("Paint a wall")
        .alias("p")
        .fields(positional(&Paint::wall, "wall"), positional(&Paint::note, "note"),
                option(&Paint::coats, "coats").default_value("2").help("How many coats"),
                option(&Paint::dry_run, "dry_run"),
                option(&Paint::shade, "shade").default_value("light"),
                option(&Paint::limit, "limit").at_least(1), option(&Paint::rooms, "room"));
// Hidden affects only listings; the command still parses by name, as a case below shows.
inline constexpr auto clean_up = record<CleanUp>("clean-up").about("Tidy up").hidden();
inline constexpr Table<Jobs, paint, clean_up> jobs{};
// The variant orders a table, whatever order its schemas are listed in.
inline constexpr Table<Jobs, clean_up, paint> jobs_listed_backwards{};
// Position in `commands` has to equal the variant index, so that one number finds both the command
// and its record.
static_assert(jobs_listed_backwards.commands[0].name() == "paint" &&
              jobs_listed_backwards.commands[1].name() == "clean-up");
inline constexpr auto house = record<House>("house")
                                  .about("Jobs around the house")
                                  .version("0.1")
                                  .fields(option(&House::quiet, "quiet").short_name('q'),
                                          subcommands(&House::job, "job", jobs));
// With no words at all this asks for help instead of reporting a missing subcommand.
inline constexpr auto crew =
    record<Crew>("crew").arg_required_else_help().fields(subcommands(&Crew::work, "work", jobs));

// Validated at compile time, so a broken schema stops the build before any test runs.
static_assert(validate<house>());
static_assert(validate<crew>());

// Turns success and refusal alike into one string, so a single table of cases can cover both.
std::string outcome(const Result<House>& result) {
  if (!result) return "refused: " + std::string(to_string(result.error().kind()));
  std::string out;
  render_record<house>(out, *result);
  return out;
}

// `argv` ends with this function, so the result must not point into it; the record's members hold
// their own strings and numbers.
Result<House> parse_house(const std::vector<std::string_view>& words) {
  const toy::Argv argv(words, "house");
  return parse_record<house>(argv.views);
}

TEST(Record, TheMemberTypeDecidesTheArgument) {
  constexpr Command command = declare<house>();
  const Command& p = *command.find_subcommand("paint");
  struct Case {
    std::string_view id;
    std::string_view long_name;
    ValueKind kind;
    bool required;
    bool multiple;
  };
  // Rows follow the order of `fields` in the schema. An empty long name marks a positional.
  const Case cases[] = {
      {"wall", "", ValueKind::text, true, false},        // std::string
      {"note", "", ValueKind::text, false, false},       // std::optional<std::string>
      {"coats", "coats", ValueKind::u64, false, false},  // defaulted
      {"dry_run", "dry-run", ValueKind::flag, false, false},
      {"shade", "shade", ValueKind::text, false, false},
      {"limit", "limit", ValueKind::u32, false, false},
      {"room", "room", ValueKind::text, false, true},  // std::vector: a list
  };
  // Must hold before the loop, which reads both lists with the same index.
  ASSERT_EQ(p.args().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Arg& a = p.args()[i];
    const Case& c = cases[i];
    EXPECT_EQ(a.id(), c.id);
    EXPECT_EQ(a.long_name(), c.long_name) << c.id;
    EXPECT_EQ(a.kind(), c.kind) << c.id;
    EXPECT_EQ(a.is_required(), c.required) << c.id;
    EXPECT_EQ(a.is_multiple(), c.multiple) << c.id;
  }
  EXPECT_EQ(p.find_arg("dry_run")->action(), Action::set_true);
  EXPECT_EQ(p.find_arg("room")->action(), Action::append);
  ASSERT_EQ(p.find_arg("shade")->choices().size(), 2U);

  // One group per record with members, named after it and listing every argument.
  ASSERT_EQ(p.groups().size(), 1U);
  // The group takes the name of the type, `Paint`, while the command is called `paint`.
  EXPECT_EQ(p.groups()[0].id(), "Paint");
  EXPECT_EQ(p.groups()[0].members().size(), 7U);
  EXPECT_TRUE(command.find_subcommand("clean-up")->groups().empty());
  ASSERT_EQ(command.groups().size(), 1U);
  EXPECT_TRUE(command.groups()[0].members().size() == 1);  // `quiet`; the job is no argument

  // The subcommand member: optional at the root, required in `crew`.
  EXPECT_FALSE(command.is_subcommand_required());
  EXPECT_TRUE(declare<crew>().is_subcommand_required());
  EXPECT_EQ(command.find_subcommand("p"), &p);
  EXPECT_EQ(command.version(), "0.1");
}

TEST(Record, ParsesIntoTheRecordAndRendersItInRowOrder) {
  struct Case {
    std::vector<std::string_view> words;
    std::string_view outcome;
  };
  // Ids, not member names, label the output. `--limit 0` fits a u32 and is refused only because of
  // `at_least(1)`, while `--limit 1` is the smallest value that passes.
  const Case cases[] = {
      {{"paint", "north"},
       "House { quiet: false, job: Some(Paint { wall: \"north\", note: None, coats: 2, dry_run: "
       "false, shade: light, limit: None, room: [] }) }"},
      {{"-q", "p", "south", "blue", "--coats", "3", "--dry-run", "--shade=dark", "--limit", "1",
        "--room", "hall", "--room", "attic"},
       "House { quiet: true, job: Some(Paint { wall: \"south\", note: Some(\"blue\"), coats: 3, "
       "dry_run: true, shade: dark, limit: Some(1), room: [\"hall\", \"attic\"] }) }"},
      {{"clean-up"}, "House { quiet: false, job: Some(CleanUp) }"},
      {{"-q"}, "House { quiet: true, job: None }"},
      {{"paint"}, "refused: missing_required_argument"},
      {{"paint", "w", "--shade", "pink"}, "refused: value_validation"},
      {{"paint", "w", "--limit", "0"}, "refused: value_validation"},
      {{"paint", "w", "--dry-run=yes"}, "refused: too_many_values"},
      {{"paint", "w", "--coats", "1", "--coats", "2"}, "refused: repeated_argument"},
      {{"mow"}, "refused: invalid_subcommand"},
      {{"--version"}, "refused: version_shown"},
  };
  for (const Case& c : cases) EXPECT_EQ(outcome(parse_house(c.words)), c.outcome);
}

TEST(Record, AllowedValuesGiveTheErrorAndThePlaceholder) {
  const auto shade = parse_house({"paint", "w", "--shade", "pink"});
  ASSERT_FALSE(shade);
  EXPECT_EQ(shade.error().reason(),
            "invalid value 'pink' for '--shade <light|dark>': expected light or dark");
  EXPECT_EQ(shade.error().path(), "house paint");

  const auto limit = parse_house({"paint", "w", "--limit", "x"});
  ASSERT_FALSE(limit);
  // The range joins two sources: the lower end comes from `at_least(1)`, the upper one is the
  // largest u32.
  EXPECT_EQ(
      limit.error().reason(),
      "invalid value 'x' for '--limit <LIMIT>': expected a whole number from 1 to 4294967295");

  const std::string help = render_help(*declare<house>().find_subcommand("paint"), "house paint");
  // Only this fragment is compared, so other changes to the layout leave the test alone.
  EXPECT_NE(help.find("--shade <light|dark>  [default: light]"), std::string::npos) << help;
}

TEST(Record, RequiredSubcommandMemberAndConversionErrors) {
  const toy::Argv bare({}, "crew");
  const auto help = parse_record<crew>(bare.views);
  ASSERT_FALSE(help);
  EXPECT_EQ(help.error().kind(), ErrorKind::help_on_missing_arguments);

  // Matches made by hand, without the parser's checks: typed errors, never a crash.
  const Command command = declare<crew>();
  // Holds no subcommand and no values, not even defaults, because the parser never ran.
  Matches empty(command);
  const auto missing = convert<crew>(empty);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind(), ErrorKind::missing_subcommand);

  Matches no_wall(*command.find_subcommand("paint"));
  // A nested schema can be converted on its own. `wall` is its first field and has no default, so
  // it is the one reported.
  const auto paint_record = convert<paint>(no_wall);
  ASSERT_FALSE(paint_record);
  EXPECT_EQ(paint_record.error().reason(),
            "the following required argument was not provided: wall");

  // The optional member of the root: a subcommand the table does not know is no job.
  Matches root(declare<house>());
  const auto house_record = convert<house>(root);
  ASSERT_FALSE(house_record);  // `quiet`, a flag, has no value in hand-made matches
  EXPECT_EQ(house_record.error().reason(),
            "the following required argument was not provided: quiet");
}

// A set filled in place (as a program may reuse one) holds only the chosen record, made afresh:
// the one it held before is replaced, not reused, even when it is the same record.
TEST(Record, ATableFillsASetInPlaceWithAFreshRecord) {
  static constexpr Command command = declare<crew>();
  // The values set here differ from what the words below produce, so anything left over would show
  // in the rendering.
  const auto stale = [] {
    Paint old;
    old.wall = "old";
    old.note = "kept?";
    old.coats = 9;
    old.rooms = {"attic"};
    return old;
  };
  Jobs set;
  set.value = stale();
  // Works on the shared `set`, so each call starts from whatever the one before left in it. The
  // checks inside are EXPECT because ASSERT needs a function returning void.
  const auto fill = [&](std::vector<std::string_view> words) {
    const toy::Argv argv(words, "crew");
    Result<Matches> matches = parse(command, argv.views);
    EXPECT_TRUE(matches);
    detail::ErrorSlot error;
    EXPECT_TRUE(jobs_listed_backwards.fill(*matches, set, error));
    std::string out;
    jobs_listed_backwards.render(out, set);
    return out;
  };
  EXPECT_EQ(fill({"clean-up"}), "CleanUp");
  // The index is that of the variant, although this table lists `clean_up` first.
  EXPECT_EQ(set.value.index(), 1U);
  EXPECT_EQ(fill({"paint", "new"}),
            "Paint { wall: \"new\", note: None, coats: 2, dry_run: false, shade: light, limit: "
            "None, room: [] }");
  // Puts a `Paint` back, so that the next call replaces a record with one of the same type. Were
  // the old one reused, `attic` would still stand before `hall` and the note would be kept.
  set.value = stale();
  EXPECT_EQ(fill({"paint", "new", "--room", "hall"}),
            "Paint { wall: \"new\", note: None, coats: 2, dry_run: false, shade: light, limit: "
            "None, room: [\"hall\"] }");
  // The alternatives by index, as the table reaches them.
  EXPECT_EQ(Alternatives<decltype(set.value)>::current(set.value), &std::get<Paint>(set.value));
  // Replaces the `Paint` with a new `CleanUp`, the alternative at index 1, and returns its
  // address.
  void* made = Alternatives<decltype(set.value)>::emplace(set.value, 1);
  EXPECT_EQ(made, &std::get<CleanUp>(set.value));
}

// A record whose making can fail after the set's old record is gone (a variant keeps the old
// one only for alternatives it may copy as bytes, which the destructor rules out).
struct Faulty {
  Faulty() = default;
  // Throws from within the constructor, so the variant has no new object to hold.
  explicit Faulty(bool fail) {
    if (fail) throw std::runtime_error("no room");
  }
  // The written body matters: with `= default` the type would be trivially copyable, and a library
  // could then build the new value aside and keep the old one.
  ~Faulty() {}  // NOLINT(modernize-use-equals-default)
};
// `CleanUp` comes first, so a default-made set starts with a record that can be lost.
struct Outcomes {
  std::variant<CleanUp, Faulty> value;
};
inline constexpr auto faulty = record<Faulty>("faulty");
inline constexpr Table<Outcomes, clean_up, faulty> outcomes{};

TEST(Record, ASetLeftWithoutARecordIsRefusedWhenRendered) {
  Outcomes set;
  // The held `CleanUp` is destroyed first, then the constructor throws, which leaves the variant
  // empty.
  EXPECT_THROW(set.value.emplace<Faulty>(true), std::runtime_error);
  // The rest of the test is about this state only, so it stops here if the variant kept a value.
  ASSERT_TRUE(set.value.valueless_by_exception());
  std::string out;
  EXPECT_THROW(outcomes.render(out, set), std::bad_variant_access);
  // The refusal comes before any text is written, so the caller's string is unchanged.
  EXPECT_EQ(out, "");
  // A successful `emplace` makes the same set usable again.
  set.value.emplace<Faulty>();
  outcomes.render(out, set);
  EXPECT_EQ(out, "Faulty");
}

}  // namespace
}  // namespace vesk::args
