#pragma once
// What the fuzz targets share: how an input becomes an argument vector, and how a broken
// property ends the run with a report that names it.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::fuzz {

/// The pieces of `text` cut at each `separator`: a piece ends at a separator or at the end of
/// the text, so "" has no piece and a separator at the very end adds no empty one.
inline std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  while (!text.empty()) {
    const std::size_t end = text.find(separator);
    pieces.push_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return pieces;
}

/// The words of an input: each word ends at a NUL byte or at the end of the input. So "" is no
/// word at all (a bare program name), "\0" is one empty word, and "a\0b" and "a\0b\0" are both
/// the two words "a" and "b". Every argument vector has a spelling.
inline std::vector<std::string_view> split_words(std::string_view input) {
  return split(input, '\0');
}

/// The argument vector of an input: `program`, then the input's words.
inline std::vector<std::string_view> argument_vector(std::string_view program,
                                                     std::string_view input) {
  std::vector<std::string_view> argv = split_words(input);
  argv.insert(argv.begin(), program);
  return argv;
}

/// Reports the property `what` as broken, with `detail` when given, and stops the process the
/// way libFuzzer records as a crash (it keeps the input as `crash-*`).
[[noreturn]] inline void violated(std::string_view what, std::string_view detail = {}) {
  std::fprintf(stderr, "\n==fuzz== property violated: %.*s\n", static_cast<int>(what.size()),
               what.data());
  if (!detail.empty())
    std::fprintf(stderr, "%.*s\n", static_cast<int>(detail.size()), detail.data());
  std::fflush(stderr);
  __builtin_trap();
}

inline void require(bool holds, std::string_view what, std::string_view detail = {}) {
  if (!holds) violated(what, detail);
}

}  // namespace vesk::fuzz
