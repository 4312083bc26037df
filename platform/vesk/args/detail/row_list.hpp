#pragma once
// A schema's rows, held flat: one base per row, found by its index through deduction. A
// `std::tuple` would instantiate a recursive chain of bases and an accessor per row and per
// lookup, which a program with many schemas pays for in compile time.

#include <cstddef>
#include <utility>

#include <vesk/abi.hpp>

namespace vesk::args::inline VESK_ABI::detail {

template <std::size_t I, class Row>
struct RowSlot {
  Row row;
};

template <class Indices, class... Rows>
struct RowListOf;

template <std::size_t... I, class... Rows>
struct RowListOf<std::index_sequence<I...>, Rows...> : RowSlot<I, Rows>... {
  constexpr explicit RowListOf(const Rows&... rows) : RowSlot<I, Rows>{rows}... {}
};

template <class... Rows>
using RowList = RowListOf<std::index_sequence_for<Rows...>, Rows...>;

/// Row `I` of a list: the one base whose index is `I` names its type.
template <std::size_t I, class Row>
constexpr const Row& row_at(const RowSlot<I, Row>& slot) noexcept {
  return slot.row;
}

}  // namespace vesk::args::inline VESK_ABI::detail
