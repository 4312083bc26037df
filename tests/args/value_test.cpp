// Values of every built-in type, read from the command line: the edges of each type, overflow,
// signs, units, blanks and the empty word; what each refusal says is expected; and how the
// value renders.

#include <vesk/args/value.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <vesk/args/error.hpp>
#include <vesk/args/parse.hpp>
#include <vesk/args/render.hpp>

namespace vesk::args {
namespace {

using namespace std::chrono_literals;

// Reads one word at a time as each built-in value type and compares how it renders or why it is
// refused. Every table row carries a pointer to the read function for its type, which parses `tool
// --v TEXT` and returns one string. Refusals are then shortened to their kind and expectation, so
// rows need not repeat the word. A last test evaluates some of the same readers while compiling.
enum class Shade : std::uint8_t { light, dark };
// Names are matched to enumerators by position, so the order must follow the enum: "dark" at index
// 1 is Shade::dark, whose value is 1.
inline constexpr std::string_view kShades[] = {"light", "dark"};
// The argument's value is unused; its type alone selects this overload. It must be constexpr,
// since Shade is also parsed in a static_assert, and the span it returns views an array with
// static storage.
constexpr std::span<const std::string_view> choices_of(Shade) {
  return kShades;
}

// `tool --v TEXT` with `--v` read as `T`: the value as records render it, or the refusal's kind
// and reason.
template <class T>
std::string read(std::string_view text) {
  // Static inside a template, so there is one declaration per type T, built on the first call and
  // shared by later ones. The command follows it because it is made from these arguments.
  static const Arg args[] = {Arg("v").long_name("v").value<T>()};
  static const Command command = Command("tool").args(args);
  const std::vector<std::string_view> argv = {"tool", "--v", text};
  auto matches = parse(command, argv);
  if (!matches) {
    const Error& e = matches.error();
    return "!" + std::string(to_string(e.kind())) + ": " + e.reason();
  }
  // Asks for the same type the argument was declared with; a mismatch would give no value and show
  // up as the marker below.
  const std::optional<T> value = matches->template remove_one<T>("v");
  if (!value) return "<unreadable>";
  std::string out;
  render_to(out, *value);
  return out;
}

struct Case {
  // Points to one instantiation of the template above, which lets a single table mix value types.
  std::string (*read)(std::string_view);
  // Only a label for failure messages; the type under test is fixed by the function pointer.
  std::string_view type;
  std::string_view text;
  std::string_view outcome;  // the rendering, or `!kind: reason` (the reason's tail)
};

// Drops the part of a refusal that repeats the word and the option. For "256" read as u8,
// "!value_validation: invalid value '256' for '--v <V>': expected a whole number from 0 to 255"
// becomes "!value_validation: expected a whole number from 0 to 255". Accepted values, and
// refusals without an expectation, come back whole, so an unexpected outcome is shown in full.
std::string outcome_tail(const std::string& actual, std::string_view expected) {
  // A refusal is compared from its ": expected" on, the rest being the usual shape.
  if (!expected.starts_with("!")) return actual;
  const std::size_t at = actual.find(": expected ");
  if (at == std::string::npos) return actual;
  // The first colon ends the kind, since the reason starts after it; the tail begins with its own
  // colon, so the two parts join cleanly.
  const std::size_t kind_end = actual.find(':');
  return actual.substr(0, kind_end) + actual.substr(at);
}

constexpr std::string_view kU64Range =
    "!value_validation: expected a whole number from 0 to "
    "18446744073709551615";
constexpr std::string_view kIntRange =
    "!value_validation: expected a whole number from -2147483648 to 2147483647";
// Floating-point refusals name no range, so overflow such as 1e309 and plain nonsense share this
// text.
constexpr std::string_view kNumber = "!value_validation: expected a number";
// Seconds and milliseconds share this text, also when the unit is too fine for the type, as with
// 1us read as milliseconds.
constexpr std::string_view kSeconds =
    "!value_validation: expected a duration such as 30s, 5m or 1h30m";

TEST(Values, EveryBuiltInTypeReadsItsEdgesAndRefusesTheRest) {
  using Seconds = std::chrono::seconds;
  using Millis = std::chrono::milliseconds;
  using Minutes = std::chrono::minutes;
  // Rows sit in pairs around each limit, the last accepted value beside the first refused one. A
  // tiny double such as 1e-400 is refused, not rounded to zero, and -0 keeps its sign as a double
  // but not as an int. Durations are carried into larger units when rendered: the largest count of
  // seconds is 106751991167300 days plus 55807 seconds, which is 15h30m7s. A unit finer than the
  // type passes if it comes out whole, so 1000ms is 1s but 250ms is refused as seconds.
  const Case cases[] = {
      // Unsigned: digits only, up to the type's maximum.
      {read<std::uint64_t>, "u64", "0", "0"},
      {read<std::uint64_t>, "u64", "007", "7"},
      {read<std::uint64_t>, "u64", "18446744073709551615", "18446744073709551615"},
      {read<std::uint64_t>, "u64", "18446744073709551616", kU64Range},
      {read<std::uint64_t>, "u64", "99999999999999999999999", kU64Range},
      {read<std::uint64_t>, "u64", "-1", kU64Range},
      {read<std::uint64_t>, "u64", "-0", kU64Range},
      {read<std::uint64_t>, "u64", "+1", kU64Range},
      {read<std::uint64_t>, "u64", "", kU64Range},
      {read<std::uint64_t>, "u64", " 1", kU64Range},
      {read<std::uint64_t>, "u64", "1 ", kU64Range},
      {read<std::uint64_t>, "u64", "0x10", kU64Range},
      {read<std::uint64_t>, "u64", "1e3", kU64Range},
      {read<std::uint64_t>, "u64", "1_000", kU64Range},
      {read<std::uint32_t>, "u32", "4294967295", "4294967295"},
      {read<std::uint32_t>, "u32", "4294967296",
       "!value_validation: expected a whole number from 0 to 4294967295"},
      {read<std::uint16_t>, "u16", "65535", "65535"},
      {read<std::uint16_t>, "u16", "65536",
       "!value_validation: expected a whole number from 0 to 65535"},
      {read<std::uint8_t>, "u8", "255", "255"},
      {read<std::uint8_t>, "u8", "256", "!value_validation: expected a whole number from 0 to 255"},
      // Signed: a leading `-`, nothing else; from the minimum, whose magnitude is one more.
      {read<int>, "int", "-2147483648", "-2147483648"},
      {read<int>, "int", "2147483647", "2147483647"},
      {read<int>, "int", "-2147483649", kIntRange},
      {read<int>, "int", "2147483648", kIntRange},
      {read<int>, "int", "-0", "0"},
      {read<int>, "int", "-", kIntRange},
      {read<int>, "int", "--5", kIntRange},
      {read<int>, "int", "+5", kIntRange},
      {read<int>, "int", "- 5", kIntRange},
      {read<int>, "int", "", kIntRange},
      {read<std::int64_t>, "i64", "-9223372036854775808", "-9223372036854775808"},
      {read<std::int64_t>, "i64", "9223372036854775807", "9223372036854775807"},
      {read<std::int64_t>, "i64", "9223372036854775808",
       "!value_validation: expected a whole number from -9223372036854775808 to "
       "9223372036854775807"},
      {read<std::int8_t>, "i8", "-128", "-128"},
      {read<std::int8_t>, "i8", "128",
       "!value_validation: expected a whole number from -128 to 127"},
      // Floating point: decimal with fraction and exponent, rounded to nearest; finite only.
      {read<double>, "double", "0.5", "0.5"},
      {read<double>, "double", "-0.25", "-0.25"},
      {read<double>, "double", "-0", "-0"},
      {read<double>, "double", ".5", "0.5"},
      {read<double>, "double", "5.", "5"},
      {read<double>, "double", "1e-3", "0.001"},
      {read<double>, "double", "1E+3", "1000"},
      {read<double>, "double", "0.1", "0.1"},
      {read<double>, "double", "1.7976931348623157e308", "1.7976931348623157e+308"},
      {read<double>, "double", "4.9406564584124654e-324", "5e-324"},
      {read<double>, "double", "9007199254740993", "9007199254740992"},  // a tie, to even
      {read<double>, "double", "1e309", kNumber},
      {read<double>, "double", "1e-400", kNumber},
      {read<double>, "double", "inf", kNumber},
      {read<double>, "double", "nan", kNumber},
      {read<double>, "double", "0x1p3", kNumber},
      {read<double>, "double", "+1", kNumber},
      {read<double>, "double", "1,5", kNumber},
      {read<double>, "double", "1e", kNumber},
      {read<double>, "double", ".", kNumber},
      {read<double>, "double", " 1", kNumber},
      {read<double>, "double", "", kNumber},
      {read<float>, "float", "0.1", "0.1"},
      {read<float>, "float", "3.4028235e38", "3.4028235e+38"},
      {read<float>, "float", "3.5e38", kNumber},
      // Durations: whole numbers with units, largest first, a whole number of ticks.
      {read<Seconds>, "seconds", "30s", "30s"},
      {read<Seconds>, "seconds", "5m", "5m"},
      {read<Seconds>, "seconds", "1h30m", "1h30m"},
      {read<Seconds>, "seconds", "90s", "1m30s"},
      {read<Seconds>, "seconds", "2d", "2d"},
      {read<Seconds>, "seconds", "0s", "0s"},
      {read<Seconds>, "seconds", "1000ms", "1s"},
      {read<Seconds>, "seconds", "250ms", kSeconds},
      {read<Seconds>, "seconds", "30", kSeconds},
      {read<Seconds>, "seconds", "s", kSeconds},
      {read<Seconds>, "seconds", "-5s", kSeconds},
      {read<Seconds>, "seconds", "1.5h", kSeconds},
      {read<Seconds>, "seconds", "5 s", kSeconds},
      {read<Seconds>, "seconds", "5S", kSeconds},
      {read<Seconds>, "seconds", "30m1h", kSeconds},
      {read<Seconds>, "seconds", "1h1h", kSeconds},
      {read<Seconds>, "seconds", "5sec", kSeconds},
      {read<Seconds>, "seconds", "", kSeconds},
      {read<Seconds>, "seconds", "9223372036854775807s", "106751991167300d15h30m7s"},
      {read<Seconds>, "seconds", "9223372036854775808s", kSeconds},
      {read<Seconds>, "seconds", "999999999999999999d", kSeconds},
      {read<Millis>, "milliseconds", "250ms", "250ms"},
      {read<Millis>, "milliseconds", "1s500ms", "1s500ms"},
      {read<Millis>, "milliseconds", "1us", kSeconds},
      {read<Minutes>, "minutes", "90m", "1h30m"},
      {read<Minutes>, "minutes", "90s", "!value_validation: expected a duration in whole minutes"},
      {read<std::chrono::nanoseconds>, "nanoseconds", "1h", "1h"},
      // Choices: one of the names, exactly as written.
      {read<Shade>, "choice", "dark", "dark"},
      {read<Shade>, "choice", "Dark", "!value_validation: expected light or dark"},
      {read<Shade>, "choice", "", "!value_validation: expected light or dark"},
      // Text: any valid UTF-8, the empty word too; a path: any bytes.
      {read<std::string>, "text", "h\xC3\xA9", "\"h\xC3\xA9\""},
      {read<std::string>, "text", "", "\"\""},
      {read<std::string>, "text", "\xFF", "!invalid_utf8"},
      {read<std::string>, "text", "\xED\xA0\x80", "!invalid_utf8"},
      {read<std::filesystem::path>, "path", "a\xFF", "\"a\\xff\""},
  };
  for (const Case& c : cases) {
    const std::string actual = c.read(c.text);
    // For broken UTF-8 only the kind is compared, by cutting at the first colon; the wording of
    // that reason is left open here.
    const std::string shown = c.outcome == "!invalid_utf8" ? actual.substr(0, actual.find(':'))
                                                           : outcome_tail(actual, c.outcome);
    // All rows share this line, so the type and the word are added to tell which one failed.
    EXPECT_EQ(shown, c.outcome) << c.type << " [" << c.text << "]";
  }
}

// Constant evaluation rejects undefined behavior such as signed overflow, so for these inputs the
// build itself proves that the readers avoid it.
TEST(Values, ParseIsUsableWhileCompiling) {
  static_assert(ValueType<int>::parse("-42").value() == -42);
  // A refusal is also an ordinary result while compiling: 256 is one above the maximum, and the
  // empty result tests false.
  static_assert(!ValueType<std::uint8_t>::parse("256"));
  static_assert(ValueType<double>::parse("2.5").value() == 2.5);
  static_assert(ValueType<std::chrono::seconds>::parse("1h").value() == std::chrono::hours(1));
  static_assert(ValueType<Shade>::parse("dark").value() == Shade::dark);
  // Text is tested through check, whose result says that the byte is not UTF-8.
  static_assert(ValueType<std::string>::check("\xFF")->is_not_utf8());
  // Nothing is left to do at run time; the assertions above were settled when the file compiled.
  SUCCEED();
}

}  // namespace
}  // namespace vesk::args
