#pragma once
// Names derived while compiling (a long option from an id, a record's name from its command's),
// kept by value in the declarations since no literal holds them.

#include <cstddef>
#include <string_view>

#include <vesk/abi.hpp>

namespace vesk::args::inline VESK_ABI::detail {

/// A short name computed at compile time and kept by value, since no literal holds it.
struct Name {
  char text[40] = {};
  std::size_t size = 0;

  constexpr std::string_view view() const noexcept { return {text, size}; }
  constexpr void push(char c) {
    if (size == sizeof text) throw "a derived name is longer than 40 characters";
    text[size++] = c;
  }
};

/// `session_id` → `session-id`: a long option from an id.
constexpr Name hyphenated(std::string_view id) {
  Name name;
  for (char c : id) name.push(c == '_' ? '-' : c);
  return name;
}

/// `cleanup-session` → `CleanupSession`, `_echo-commune` → `EchoCommune`: a record's name.
constexpr Name upper_camel(std::string_view command) {
  Name name;
  bool start = true;
  for (char c : command) {
    if (c == '-' || c == '_') {
      start = true;
      continue;
    }
    name.push(start && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    start = false;
  }
  return name;
}

}  // namespace vesk::args::inline VESK_ABI::detail
