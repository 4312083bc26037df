#pragma once
// A schema's rows seen from outside, while compiling: which are arguments and which holds the
// subcommands, where each argument's row is, and the arguments and group they declare. Shared by
// declaring, converting and rendering.

#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>

#include <vesk/abi.hpp>
#include <vesk/args/argument.hpp>
#include <vesk/args/detail/row_list.hpp>
#include <vesk/args/group.hpp>
#include <vesk/args/row.hpp>

namespace vesk::args::inline VESK_ABI::detail {

template <class Row>
constexpr bool is_nested = false;
template <class Record, class T, class Table>
constexpr bool is_nested<Nested<Record, T, Table>> = true;

template <const auto& S>
using schema_t = std::remove_cvref_t<decltype(S)>;

template <const auto& S, std::size_t I>
using row_t = std::remove_cvref_t<decltype(row_at<I>(S.rows()))>;

template <const auto& S>
constexpr auto nested_flags = []<std::size_t... I>(std::index_sequence<I...>) {
  return std::array<bool, sizeof...(I)>{is_nested<row_t<S, I>>...};
}
(std::make_index_sequence<schema_t<S>::row_count>{});

/// Each row's position among the argument rows (the subcommand row declares no argument), and
/// last, one past the rows, the number of arguments.
template <const auto& S>
constexpr auto arg_positions = [] {
  std::array<std::size_t, nested_flags<S>.size() + 1> out{};
  for (std::size_t i = 0; i < nested_flags<S>.size(); ++i)
    out[i + 1] = out[i] + (nested_flags<S>[i] ? 0 : 1);
  return out;
}();

template <const auto& S>
constexpr std::size_t arg_count = arg_positions<S>.back();

/// The index of the subcommand row, or `row_count` when there is none.
template <const auto& S>
constexpr std::size_t nested_index = [] {
  std::size_t i = 0;
  while (i < nested_flags<S>.size() && !nested_flags<S>[i]) ++i;
  return i;
}();

/// The index of each argument's row.
template <const auto& S>
constexpr auto arg_rows = [] {
  std::array<std::size_t, arg_count<S>> rows{};
  std::size_t n = 0;
  for (std::size_t i = 0; i < nested_flags<S>.size(); ++i)
    if (!nested_flags<S>[i]) rows[n++] = i;
  return rows;
}();

template <const auto& S>
inline constexpr auto args_of = []<std::size_t... J>(std::index_sequence<J...>) {
  return std::array<Arg, sizeof...(J)>{row_at<arg_rows<S>[J]>(S.rows()).arg()...};
}
(std::make_index_sequence<arg_count<S>>{});

template <const auto& S>
inline constexpr auto ids_of = [] {
  std::array<std::string_view, arg_count<S>> out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = args_of<S>[i].id();
  return out;
}();

/// The group named after the record, listing every argument; it imposes no rule.
template <const auto& S>
inline constexpr std::array<Group, 1> group_of = {Group(S.display_name()).members(ids_of<S>)};

}  // namespace vesk::args::inline VESK_ABI::detail
