// A program's own value type declared before the library's other headers, read through
// declarations of single arguments and the matches.

#include "point.hpp"

#include <vesk/args/args.hpp>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace vesk::args {
namespace {

using plotter::Point;

inline constexpr Arg kArgs[] = {
    Arg("from").long_name("from").value<Point>().default_value("1,2"),
    Arg("path").value<Point>().multiple(),
};
inline constexpr Command kCommand = Command("walk").args(kArgs);
static_assert(validate(kCommand));
// The default was read while compiling, by the type's own `parse`.
static_assert(kArgs[0].default_reads() && kArgs[0].kind() == ValueKind::text);

TEST(UserTypeDeclaredBefore, MatchesHoldItsValuesInOrderAndOnlyAsItsType) {
  const std::vector<std::string_view> argv = {"walk", "0,0", "1,-1", "2,0"};
  auto matches = parse(kCommand, argv);
  ASSERT_TRUE(matches) << matches.error().debug_string();
  EXPECT_EQ(matches->remove_one<std::string>("path"), std::nullopt);  // not text
  EXPECT_EQ(matches->remove_one<Point>("path"), (Point{0, 0}));
  EXPECT_EQ(matches->remove_many<Point>("path"), (std::vector<Point>{{1, -1}, {2, 0}}));
  EXPECT_EQ(matches->source("from"), ValueSource::default_value);
  EXPECT_EQ(matches->remove_one<Point>("from"), (Point{1, 2}));

  const std::vector<std::string_view> bad = {"walk", "--from", "1;2"};
  const auto refused = parse(kCommand, bad);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind(), ErrorKind::value_validation);
  EXPECT_EQ(refused.error().reason(),
            "invalid value '1;2' for '--from <FROM>': expected two whole numbers as X,Y");
  std::string shown;
  render_to(shown, Point{5, 6});
  EXPECT_EQ(shown, "(5, 6)");
}

}  // namespace
}  // namespace vesk::args
