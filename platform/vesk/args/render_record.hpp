#pragma once
// A record rendered from its schema (`render_record<S>`): its name and each member by row id.

#include <cstddef>
#include <string>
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

}  // namespace detail

/// `Name`, or `Name { id: value, ... }` in row order: each row's id names its member.
template <const auto& S>
void render_record(std::string& out, const typename detail::schema_t<S>::record_type& record) {
  out += S.display_name();
  if constexpr (detail::schema_t<S>::row_count > 0) {
    out += " { ";
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      (
          [&] {
            using Row = detail::row_t<S, I>;
            const Row& row = detail::row_at<I>(S.rows());
            detail::render_member_name(out, row.id(), I == 0);
            const auto& value = record.*(row.member());
            if constexpr (detail::is_nested<Row>) {
              if constexpr (Row::optional) {
                if (!value) {
                  out += "None";
                } else {
                  out += "Some(";
                  detail::render_set<typename Row::table>(out, *value);
                  out += ')';
                }
              } else {
                detail::render_set<typename Row::table>(out, value);
              }
            } else {
              Row::Type::render(out, value);
            }
          }(),
          ...);
    }
    (std::make_index_sequence<detail::schema_t<S>::row_count>{});
    out += " }";
  }
}

}  // namespace vesk::args::inline VESK_ABI
