#pragma once
// The names of an enumeration as one table: a row per enumerator, pairing it with its name, in
// enumerator order. The compiler checks the order, so names cannot drift from the enumerators
// the way a parallel array can; `choices_of` hands them to the parser (and to `printed`).

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <utility>

#include <vesk/abi.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

template <class E, std::size_t N>
class NameTable {
 public:
  using Row = std::pair<E, std::string_view>;

  consteval NameTable(const Row (&rows)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
      // Not a constant expression when a row is out of place: the table does not compile.
      if (static_cast<std::size_t>(rows[i].first) != i) throw "rows must follow the enumerators";
      names_[i] = rows[i].second;
    }
  }

  /// The names, in enumerator order.
  constexpr std::span<const std::string_view> names() const noexcept { return names_; }
  /// The name of `value`, or `otherwise` for a value that no enumerator has.
  constexpr std::string_view name_of(E value, std::string_view otherwise = {}) const noexcept {
    const auto i = static_cast<std::size_t>(value);
    return i < N ? names_[i] : otherwise;
  }

 private:
  std::array<std::string_view, N> names_{};
};

}  // namespace vesk::checks::inline VESK_ABI::detail
