#pragma once
// What a set of records may define for itself in place of its table's work: attaching its
// commands, converting, rendering. Each hook is named once here, so that declaring, converting
// and rendering agree on what counts as one.

#include <concepts>
#include <memory>
#include <string>

#include <vesk/abi.hpp>
#include <vesk/args/fwd.hpp>

namespace vesk::args::inline VESK_ABI::detail {

/// `static constexpr Command add_commands(Command)`: the command with the set's commands added.
template <class Set>
concept adds_its_commands = requires(const Command& command) {
  { Set::add_commands(command) } -> std::same_as<Command>;
};

/// `static bool from_matches(Matches&, Set& into, std::unique_ptr<Error>&)`: the set converted
/// in place, false with the error set when it cannot be.
template <class Set>
concept converts_itself = requires(Matches& matches, Set& into, std::unique_ptr<Error>& error) {
  { Set::from_matches(matches, into, error) } -> std::same_as<bool>;
};

/// `render_to(std::string&, const Set&)`, found with the set.
template <class Set>
concept renders_itself = requires(std::string& out, const Set& set) {
  render_to(out, set);
};

}  // namespace vesk::args::inline VESK_ABI::detail
