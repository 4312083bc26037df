#pragma once
// A record rendered from its schema (`render_record<S>`): its name and each member by row id.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <vesk/abi.hpp>
#include <vesk/args/detail/schema_rows.hpp>
#include <vesk/args/detail/set_hooks.hpp>
#include <vesk/args/render.hpp>

namespace vesk::args::inline VESK_ABI {

namespace detail {

/// A set rendered by its own `render_to(out, set)`, found with the set (and compiled where
/// that is defined), else through its table.
template <class Table, class Set>
void render_set(std::string& out, const Set& set) {
  if constexpr (renders_itself<Set>) {
    render_to(out, set);
  } else {
    Table::render(out, set);
  }
}

template <class Record, auto Member>
const void* member_address(const void* record) noexcept {
  return &(static_cast<const Record*>(record)->*Member);
}

// Made once per member type: every row whose member has that type shares it.
template <class Type, class T>
void render_field(std::string& out, const void* value) {
  Type::render(out, *static_cast<const T*>(value));
}

template <class Table, class T>
void render_nested(std::string& out, const void* value) {
  const T& member = *static_cast<const T*>(value);
  if constexpr (std::is_same_v<T, typename Table::set_type>) {
    render_set<Table>(out, member);
  } else {
    render_optional(out, member, &render_set<Table, typename Table::set_type>);
  }
}

template <class Row>
constexpr auto renderer_of() {
  using T = std::remove_cvref_t<decltype(std::declval<const typename Row::record_type&>().*
                                         (std::declval<Row>().member()))>;
  if constexpr (is_nested<Row>) {
    return &render_nested<typename Row::table, T>;
  } else {
    return &render_field<typename Row::Type, T>;
  }
}

/// A record's rows as data for `render_rows`: rendering a record compiles to this array and one
/// call, instead of code per row (which every unit that renders records paid for).
template <const auto& S>
inline constexpr auto rendered_rows = []<std::size_t... I>(std::index_sequence<I...>) {
  using Record = typename schema_t<S>::record_type;
  return std::array<RenderedRow, sizeof...(I)>{
      RenderedRow{row_at<I>(S.rows()).id(), &member_address<Record, row_at<I>(S.rows()).member()>,
                  renderer_of<row_t<S, I>>()}...};
}
(std::make_index_sequence<schema_t<S>::row_count>{});

}  // namespace detail

/// `Name`, or `Name { id: value, ... }` in row order: each row's id names its member.
template <const auto& S>
void render_record(std::string& out, const typename detail::schema_t<S>::record_type& record) {
  detail::render_rows(out, S.display_name(), detail::rendered_rows<S>, &record);
}

}  // namespace vesk::args::inline VESK_ABI
