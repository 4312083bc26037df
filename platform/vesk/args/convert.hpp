#pragma once
// Conversion: a record filled from the matches of its command (`convert<S>`), every value into
// its member, then the members that must have a value checked and a subcommand member filled.

#include <array>
#include <cstddef>
#include <span>
#include <utility>

#include <vesk/abi.hpp>
#include <vesk/args/command.hpp>
#include <vesk/args/detail/error_slot.hpp>
#include <vesk/args/detail/schema_rows.hpp>
#include <vesk/args/detail/set_hooks.hpp>
#include <vesk/args/error.hpp>
#include <vesk/args/matches.hpp>
#include <vesk/args/result.hpp>
#include <vesk/args/value.hpp>

namespace vesk::args::inline VESK_ABI {

namespace detail {

template <const auto& S, std::size_t I>
void set_member(typename schema_t<S>::record_type& record, const RawValue& value) {
  using Row = row_t<S, I>;
  constexpr auto member = row_at<I>(S.rows()).member();
  Row::Type::set(record.*member, value);
}

/// Per argument, what puts one of its values into the record.
template <const auto& S>
inline constexpr auto setters = []<std::size_t... J>(std::index_sequence<J...>) {
  using Setter = void (*)(typename schema_t<S>::record_type&, const RawValue&);
  return std::array<Setter, sizeof...(J)>{&set_member<S, arg_rows<S>[J]>...};
}
(std::make_index_sequence<arg_count<S>>{});

template <const auto& S>
bool fill(Matches& matches, typename schema_t<S>::record_type& record, ErrorSlot& error);

// After the values are in: a member that must have one and got none is an error, and a
// subcommand member is filled from the subcommand's matches.
template <const auto& S, std::size_t I>
bool finish_row(Matches& matches, typename schema_t<S>::record_type& record,
                std::span<const bool> seen, ErrorSlot& error) {
  using Row = row_t<S, I>;
  const Row& row = row_at<I>(S.rows());
  if constexpr (is_nested<Row>) {
    using Table = typename Row::table;
    using Set = typename Table::set_type;
    auto& member = record.*(row.member());
    // No subcommand, or one the table does not know, leaves an optional member empty.
    if constexpr (Row::optional) {
      const Command* chosen = matches.subcommand();
      if (chosen == nullptr || !Table::contains(*chosen)) return true;
    }
    // A set with a conversion of its own is converted by it (and compiled where that is
    // defined, not in every conversion that holds the set), in place.
    if constexpr (converts_itself<Set>) {
      if constexpr (Row::optional) {
        return Set::from_matches(matches, member.emplace(), error);
      } else {
        return Set::from_matches(matches, member, error);
      }
    } else if constexpr (Row::optional) {
      return Table::fill(matches, member.emplace(), error);
    } else {
      return Table::fill(matches, member, error);
    }
  } else {
    if (!Row::Type::must_have || seen[arg_positions<S>[I]]) return true;
    set_missing_argument(error, row.id());
    return false;
  }
}

/// Fills a freshly made record from the matches of its command: every value into its
/// member, in one pass over the values.
template <const auto& S>
bool fill(Matches& matches, typename schema_t<S>::record_type& record, ErrorSlot& error) {
  // Lists get their room first: one allocation each, not one per doubling.
  [&]<std::size_t... J>(std::index_sequence<J...>) {
    (
        [&] {
          using Row = row_t<S, arg_rows<S>[J]>;
          if constexpr (Row::Type::multiple) {
            constexpr auto member = row_at<arg_rows<S>[J]>(S.rows()).member();
            (record.*member).reserve(matches.count(J));
          }
        }(),
        ...);
  }
  (std::make_index_sequence<arg_count<S>>{});
  std::array<bool, arg_count<S>> seen{};
  matches.remove_all([&](std::size_t arg, const RawValue& value) {
    if (arg >= seen.size()) return;  // matches made against another declaration
    setters<S>[arg](record, value);
    seen[arg] = true;
  });
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return (finish_row<S, I>(matches, record, seen, error) && ...);
  }
  (std::make_index_sequence<schema_t<S>::row_count>{});
}

}  // namespace detail

/// The record `S` describes, from the matches of its command: each member read in row order.
/// A value that must be there and is not is an error naming the argument's id (through the
/// parser this cannot happen).
template <const auto& S>
Result<typename detail::schema_t<S>::record_type> convert(Matches& matches) {
  using Record = typename detail::schema_t<S>::record_type;
  Result<Record> result{Record{}};
  detail::ErrorSlot error;
  if (!detail::fill<S>(matches, *result, error)) result = std::move(*error);
  return result;
}

}  // namespace vesk::args::inline VESK_ABI
