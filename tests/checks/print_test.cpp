// How failure messages show values: one row per kind of value, a user's types included.

#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <vesk/checks/print.hpp>

namespace shop {

// Printed through its operator<<, found next to it.
struct Sku {
  int number;
};
std::ostream& operator<<(std::ostream& out, const Sku& sku) {
  return out << "SKU-" << sku.number;
}

// Printed through a specialisation, which wins over its operator<<.
struct Money {
  std::int64_t cents;
};
std::ostream& operator<<(std::ostream& out, const Money&) {
  return out << "not this";
}

enum class Size { small, large };
std::ostream& operator<<(std::ostream& out, Size size) {
  return out << (size == Size::small ? "S" : "L");
}

// Names through `choices_of`, as the argument parser's choices have them.
enum class Colour { red, green };
inline constexpr std::string_view kColours[] = {"red", "green"};
constexpr std::span<const std::string_view> choices_of(Colour) noexcept {
  return kColours;
}

enum class Plain : std::int8_t { a = -3 };
enum Unscoped { first, second };

}  // namespace shop

template <>
struct vesk::checks::Printer<shop::Money> {
  static void print(std::string& out, const shop::Money& money) {
    out += std::to_string(money.cents) + " cents";
  }
};

namespace {

using vesk::checks::printed;

struct Case {
  std::string shown;
  std::string_view expected;
};

TEST(Printing, EachKindOfValue) {
  const char broken[] = {'a', '\xff', 'b'};  // no NUL: the array's end is the text's
  const char* const no_text = nullptr;
  const int number = 7;
  const Case cases[] = {
      // Text, quoted, every character a reader could miss spelled out.
      {printed(std::string("say \"hi\"\\")), R"("say \"hi\"\\")"},
      {printed(std::string_view("tab\tline\nbell\x07 nul\0", 19)),
       R"("tab\tline\nbell\u{7} nul\0")"},
      {printed("esc \x1b[31m"), R"("esc \u{1b}[31m")"},
      {printed(broken), R"("a\xffb")"},
      {printed(no_text), "nullptr"},
      {printed(std::string("caf\xc3\xa9 \xe2\x80\xae")), "\"caf\xc3\xa9 \\u{202e}\""},
      {printed(std::filesystem::path("dir/new\nline")), R"("dir/new\nline")"},
      {printed('x'), "'x'"},
      {printed('\n'), R"('\n')"},
      {printed('\''), R"('\'')"},
      {printed('"'), R"('"')"},
      // Numbers and truth.
      {printed(true), "true"},
      {printed(false), "false"},
      {printed(-42), "-42"},
      {printed(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
      {printed(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
      {printed(std::uint8_t{200}), "200"},
      {printed(0.1), "0.1"},
      {printed(0.1f), "0.1"},
      {printed(-2.5e300), "-2.5e+300"},
      {printed(std::numeric_limits<double>::infinity()), "inf"},
      // Optionals, absent and present, nested.
      {printed(std::optional<int>()), "None"},
      {printed(std::nullopt), "None"},
      {printed(std::optional<std::string>("x")), R"(Some("x"))"},
      {printed(std::optional<std::optional<int>>(std::optional<int>())), "Some(None)"},
      // Containers and tuples.
      {printed(std::vector<int>()), "[]"},
      {printed(std::vector<std::string>{"a", "b\n"}), R"(["a", "b\n"])"},
      {printed(std::vector<std::optional<int>>{1, std::nullopt}), "[Some(1), None]"},
      {printed(std::vector<bool>{true, false}), "[true, false]"},
      {printed(std::set<int>{3, 1}), "{1, 3}"},
      {printed(std::map<std::string, int>{{"b", 2}, {"a", 1}}), R"({"a": 1, "b": 2})"},
      {printed(std::pair<int, std::string>(1, "one")), R"((1, "one"))"},
      {printed(std::tuple<>()), "()"},
      {printed(std::tuple<bool, char, double>(false, 'c', 1.5)), "(false, 'c', 1.5)"},
      {printed(std::array<int, 2>{4, 5}), "[4, 5]"},
      // Enumerations: a name where the type gives one, else the number.
      {printed(shop::Colour::green), "green"},
      {printed(static_cast<shop::Colour>(9)), "9"},
      {printed(shop::Size::large), "L"},
      {printed(shop::Plain::a), "-3"},
      {printed(shop::second), "1"},
      // A user's types, and in containers.
      {printed(shop::Sku{12}), "SKU-12"},
      {printed(shop::Money{1250}), "1250 cents"},
      {printed(std::vector<shop::Sku>{{1}, {2}}), "[SKU-1, SKU-2]"},
      {printed(std::optional<shop::Money>(shop::Money{5})), "Some(5 cents)"},
      // Pointers other than text print their address.
      {printed(static_cast<const int*>(nullptr)), "nullptr"},
      {printed(nullptr), "nullptr"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.shown, c.expected);
  EXPECT_TRUE(printed(&number).starts_with("0x")) << printed(&number);
}

}  // namespace
