// A program's own value type declared after the library's headers, used end to end in a
// record: read, defaulted, checked, refused with its own reason, rendered, shown in help.

#include <vesk/args/args.hpp>

#include "point.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toy_grammar.hpp"

namespace vesk::args {
namespace {

using plotter::Point;

// Runs a program's own Point type through a record as a plain, an optional and a repeated field.
// Its header comes after the library's, so the library must find the type's functions although
// they were declared later. The cases compare the rendered record or refusal, then the help.
struct Plot {
  Point at;
  std::optional<Point> to;
  std::vector<Point> via;
};

// Accepts 0 to 7 on both axes: 7,7 passes and 8,0 does not.
constexpr bool on_the_board(const Point& p) {
  return p.x >= 0 && p.y >= 0 && p.x < 8 && p.y < 8;
}

// Only `to` carries the check, so `--at -3,4` is accepted off the board. The value name of `via`
// replaces the usual `<VIA>` in its refusals.
inline constexpr auto plot =
    record<Plot>("plot")
        .about("Plot a line")
        .fields(option(&Plot::at, "at").default_value("0,0").help("Where to start"),
                option(&Plot::to, "to").check<on_the_board>("a point on the board"),
                option(&Plot::via, "via").value_name("X,Y"));
static_assert(validate<plot>());

TEST(UserTypeDeclaredAfter, ReadsChecksRefusesAndRendersLikeABuiltInType) {
  struct Case {
    std::vector<std::string_view> words;
    std::string_view outcome;
  };
  const Case cases[] = {
      {{}, "Plot { at: (0, 0), to: None, via: [] }"},
      {{"--at", "-3,4", "--to", "7,7", "--via", "1,1", "--via=2,-2"},
       "Plot { at: (-3, 4), to: Some((7, 7)), via: [(1, 1), (2, -2)] }"},
      {{"--at", "3"},
       "!value_validation: invalid value '3' for '--at <AT>': expected two whole numbers as X,Y"},
      {{"--via", "1,x"},
       "!value_validation: invalid value '1,x' for '--via <X,Y>': expected two whole numbers as "
       "X,Y"},
      {{"--to", "8,0"},
       "!value_validation: invalid value '8,0' for '--to <TO>': expected a point on the board"},
  };
  // The Point's own reason follows the library's usual opening.
  for (const Case& c : cases) EXPECT_EQ(toy::record_outcome<plot>(c.words, "plot"), c.outcome);

  const std::string help = render_help(declare<plot>(), "plot");
  EXPECT_NE(help.find("--at <AT>    Where to start [default: 0,0]"), std::string::npos) << help;
}

}  // namespace
}  // namespace vesk::args
