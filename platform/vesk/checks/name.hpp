#pragma once
// Names: a suite's, a literal given as a template argument; a check's, a literal checked while
// compiling or a text made at run time (one check per data file, say), with where it was
// written.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include <vesk/abi.hpp>
#include <vesk/checks/location.hpp>

namespace vesk::checks::inline VESK_ABI {

namespace detail {
// Never defined: reached while compiling, it stops the compiler with its name.
void names_must_not_be_empty();
/// Keeps `text` for the rest of the program, as a literal is kept.
std::string_view keep_name(std::string text);
}  // namespace detail

/// A suite's name, written as a template argument: `Suite<"QueueTest", QueueTest>`.
template <std::size_t N>
struct SuiteName {
  consteval SuiteName(const char (&literal)[N]) {
    if (N <= 1) detail::names_must_not_be_empty();
    for (std::size_t i = 0; i < N; ++i) text[i] = literal[i];
  }
  constexpr std::string_view view() const noexcept { return {text, N - 1}; }

  char text[N] = {};
};

/// The name of a check in a suite: a literal, or a text made at run time.
class Name {
 public:
  /// A literal name. Listings point at its first character.
  consteval Name(const char* literal, SourceLocation where = SourceLocation::current())
      : text_(literal), where_(where) {
    if (text_.empty()) detail::names_must_not_be_empty();
    // The compilers place a literal argument's position at its opening quote.
    ++where_.column;
  }
  /// A name made at run time; an empty one is refused when the run starts.
  Name(std::string text, SourceLocation where = SourceLocation::current())
      : text_(detail::keep_name(std::move(text))), where_(where) {}

  constexpr std::string_view text() const noexcept { return text_; }
  constexpr const SourceLocation& where() const noexcept { return where_; }

 private:
  std::string_view text_;
  SourceLocation where_;
};

}  // namespace vesk::checks::inline VESK_ABI
