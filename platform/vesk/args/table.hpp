#pragma once
// Tables: the records of a set (`args::Table`), one declared schema per alternative of its
// variant. A table gives the subcommands of a `subcommands` row, fills the set from the chosen
// one and renders it.

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include <vesk/abi.hpp>
#include <vesk/args/alternatives.hpp>
#include <vesk/args/command.hpp>
#include <vesk/args/convert.hpp>
#include <vesk/args/declare.hpp>
#include <vesk/args/detail/error_slot.hpp>
#include <vesk/args/detail/schema_rows.hpp>
#include <vesk/args/error.hpp>
#include <vesk/args/matches.hpp>
#include <vesk/args/render_record.hpp>
#include <vesk/args/result.hpp>

namespace vesk::args::inline VESK_ABI {

namespace detail {

/// The position of `Record` among the alternatives of `Variant`; their count where it is none
/// of them.
template <class Record, class Variant>
struct alternative_index;
template <class Record, class... Alternatives>
struct alternative_index<Record, std::variant<Alternatives...>> {
  static constexpr std::size_t value = [] {
    constexpr bool same[] = {std::is_same_v<Record, Alternatives>...};
    std::size_t i = 0;
    while (i < sizeof...(Alternatives) && !same[i]) ++i;
    return i;
  }();
};

/// For each alternative of `Variant`, the position among `Schemas` of the one schema of its
/// record type; `sizeof...(Schemas)` where there is none or more than one.
template <class Variant, const auto&... Schemas>
constexpr auto schema_positions = [] {
  constexpr std::size_t n = sizeof...(Schemas);
  constexpr std::array<std::size_t, n> alternatives = {
      alternative_index<typename schema_t<Schemas>::record_type, Variant>::value...};
  std::array<std::size_t, std::variant_size_v<Variant>> positions{};
  std::array<std::size_t, std::variant_size_v<Variant>> count{};
  for (std::size_t j = 0; j < n; ++j) {
    if (alternatives[j] >= positions.size()) continue;
    positions[alternatives[j]] = j;
    ++count[alternatives[j]];
  }
  for (std::size_t i = 0; i < positions.size(); ++i) {
    if (count[i] != 1) positions[i] = n;
  }
  return positions;
}();

}  // namespace detail

/// The records of `Set` (a struct holding `std::variant<...> value`): one schema per
/// alternative, listed in any order. The commands, the conversion and the rendering follow
/// the order of the variant. The records' commands are declared in static storage.
template <class Set, const auto&... Records>
struct Table {
  using set_type = Set;
  using variant_type = decltype(Set::value);
  static_assert(sizeof...(Records) == std::variant_size_v<variant_type>,
                "one record per alternative of the set");
  static_assert(std::is_default_constructible_v<Set>,
                "a set must be default-constructible: declare its records before it (records "
                "declared inside it are incomplete where its variant is, and std::variant then "
                "takes the first for one that cannot be made by default)");

 private:
  static constexpr auto positions_ = detail::schema_positions<variant_type, Records...>;
  static_assert(std::find(positions_.begin(), positions_.end(), sizeof...(Records)) ==
                    positions_.end(),
                "each alternative of the set needs exactly one schema of its record in the table");
  // Per alternative, what `Records` in their listed order give: `made`, reordered.
  template <class T>
  static constexpr std::array<T, sizeof...(Records)> in_variant_order(
      const std::array<T, sizeof...(Records)>& made) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
      // (The first, where the assertion above failed.)
      return std::array<T, sizeof...(I)>{made[positions_[I] < made.size() ? positions_[I] : 0]...};
    }
    (std::make_index_sequence<sizeof...(Records)>{});
  }

 public:
  static constexpr auto commands =
      in_variant_order(std::array<Command, sizeof...(Records)>{declare<Records>()...});

  /// The names of the commands, for finding one by name in a few comparisons.
  static constexpr auto index = [] {
    std::array<NameIndexEntry, Command::name_count(commands)> out{};
    Command::name_index(commands, out);
    return out;
  }();

  /// True exactly for the declared names (not aliases).
  static constexpr bool contains(std::string_view name) noexcept {
    for (const Command& command : commands)
      if (command.name() == name) return true;
    return false;
  }
  /// True when `command` is one of the table's declarations, or is named like one.
  static constexpr bool contains(const Command& command) noexcept {
    return is_ours(command) || contains(command.name());
  }

  /// The record of the chosen subcommand, taken out of `matches`.
  static Result<Set> from_matches(Matches& matches) {
    Result<Set> result{Set{}};
    detail::ErrorSlot error;
    if (!fill(matches, *result, error)) result = std::move(*error);
    return result;
  }

  /// The same, into `set`: false, with `error` set, when it cannot. (A set's own in-place
  /// `from_matches` takes the same slot, `std::unique_ptr<Error>`.)
  static bool fill(Matches& matches, Set& set, detail::ErrorSlot& error) {
    std::optional<SubcommandMatches> sub = matches.remove_subcommand();
    if (!sub) {
      detail::set_error(error, Error::missing_subcommand_from_matches());
      return false;
    }
    const std::size_t index = index_of(sub->matches.command(), sub->name);
    if (index == commands.size()) {
      detail::set_error(error, Error::invalid_subcommand_from_matches(std::string(sub->name)));
      return false;
    }
    return fillers[index](sub->matches, Alternatives<variant_type>::emplace(set.value, index),
                          error);
  }

  /// `std::bad_variant_access` for a set left without a record (when making one threw).
  static void render(std::string& out, const Set& set) {
    // Asked first: it throws for a set without a record, whose index is then no position.
    const void* record = Alternatives<variant_type>::current(set.value);
    const Rendered& chosen = rendered[set.value.index()];
    detail::render_rows(out, chosen.name, chosen.rows, record);
  }

 private:
  // The position of the chosen command in the table: from its declaration when that is one of
  // the table's, else by name (matches made against a copy of the tree).
  static constexpr bool is_ours(const Command& command) noexcept {
    // `<` between pointers into different arrays is unspecified; `std::less` orders all.
    constexpr std::less<const Command*> before;
    return !before(&command, commands.data()) &&
           before(&command, commands.data() + commands.size());
  }

  static std::size_t index_of(const Command& chosen, std::string_view name) noexcept {
    if (is_ours(chosen)) return static_cast<std::size_t>(&chosen - commands.data());
    std::size_t i = 0;
    while (i < commands.size() && commands[i].name() != name) ++i;
    return i;
  }

  // The chosen record, freshly made in the set, filled by its schema.
  template <const auto& S>
  static bool fill_as(Matches& matches, void* record, detail::ErrorSlot& error) {
    return detail::fill<S>(matches,
                           *static_cast<typename detail::schema_t<S>::record_type*>(record), error);
  }

  using Filler = bool (*)(Matches&, void*, detail::ErrorSlot&);
  static constexpr std::array<Filler, sizeof...(Records)> fillers =
      in_variant_order(std::array<Filler, sizeof...(Records)>{&fill_as<Records>...});

  // What `render_record` renders, per record: its name and its rows as data.
  struct Rendered {
    std::string_view name;
    std::span<const detail::RenderedRow> rows;
  };
  static constexpr std::array<Rendered, sizeof...(Records)> rendered =
      in_variant_order(std::array<Rendered, sizeof...(Records)>{
          Rendered{Records.display_name(), detail::rendered_rows<Records>}...});
};

}  // namespace vesk::args::inline VESK_ABI
