#pragma once
// The records of a set's variant, made and found by index as a table needs them
// (`Alternatives<Variant>`). Every access to one alternative of a `std::variant` instantiates
// accessors that spell out the alternatives after it, so a set of many records costs each unit
// that converts or renders it noticeable compile time. Such a set may compile them once: declare
//   extern template struct vesk::args::Alternatives<Set::Variant>;
// beside its table, and define them in one source file:
//   template struct vesk::args::Alternatives<Set::Variant>;
// Without that, each unit compiles them, as it would any template.

#include <array>
#include <cstddef>
#include <utility>
#include <variant>

#include <vesk/abi.hpp>

namespace vesk::args::inline VESK_ABI {

template <class Variant>
struct Alternatives {
  /// The alternative at `index` (below the variant's size), made by default in place of the
  /// current one: its address.
  static void* emplace(Variant& variant, std::size_t index);
  /// The current alternative's address; `std::bad_variant_access` when there is none.
  static const void* current(const Variant& variant);
};

template <class Variant>
void* Alternatives<Variant>::emplace(Variant& variant, std::size_t index) {
  using Make = void* (*)(Variant&);
  static constexpr auto make = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<Make, sizeof...(I)>{
        [](Variant& v) -> void* { return &v.template emplace<I>(); }...};
  }
  (std::make_index_sequence<std::variant_size_v<Variant>>{});
  return make[index](variant);
}

template <class Variant>
const void* Alternatives<Variant>::current(const Variant& variant) {
  return std::visit([](const auto& alternative) -> const void* { return &alternative; }, variant);
}

}  // namespace vesk::args::inline VESK_ABI
