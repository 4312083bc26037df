#pragma once
// A program's own value type, for the tests that use one: a point, written `X,Y`. Its value
// type is declared here; the tests include this header before the library's other headers in
// one file and after them in another.

#include <string>
#include <string_view>

#include <vesk/args/value.hpp>

namespace plotter {

struct Point {
  int x = 0;
  int y = 0;
  friend constexpr bool operator==(const Point&, const Point&) = default;
};

}  // namespace plotter

template <>
struct vesk::args::ValueType<plotter::Point> {
  static constexpr Parsed<plotter::Point> parse(std::string_view text) {
    const std::size_t comma = text.find(',');
    const auto x = ValueType<int>::parse(text.substr(0, comma));
    const auto y = ValueType<int>::parse(comma == text.npos ? "" : text.substr(comma + 1));
    if (!x || !y) return Refusal("two whole numbers as X,Y");
    return plotter::Point{x.value(), y.value()};
  }
  static void render(std::string& out, const plotter::Point& p) {
    out += '(' + std::to_string(p.x) + ", " + std::to_string(p.y) + ')';
  }
};
