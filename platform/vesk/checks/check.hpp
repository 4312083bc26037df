#pragma once
// Declaring checks: a table of names and bodies, from which the registry the runner takes is
// made while compiling, each entry pointing at where its name stands in the source.
//
//     constexpr vesk::checks::Check checks[] = {
//         {"adds_small_numbers", [] { vesk::checks::expect_eq(add(2, 2), 4); }},
//     };
//
//     int main(int argc, char** argv) {
//       return vesk::checks::run_main(vesk::checks::registry_of<checks>, argc, argv);
//     }

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include <vesk/abi.hpp>
#include <vesk/checks/location.hpp>
#include <vesk/checks/registry.hpp>

namespace vesk::checks::inline VESK_ABI {

/// A check's name, and where that name stands in its source file, taken from the literal
/// itself: write the name as a string literal where the check is declared, and listings point
/// at it.
struct CheckName {
  std::string_view text;
  std::string_view file;
  std::size_t line;
  std::size_t column;  ///< 1-based column of the name's first character

  // The compilers place a literal argument's position at its opening quote.
  consteval CheckName(const char* name, SourceLocation where = SourceLocation::current())
      : text(name), file(where.file), line(where.line), column(where.column + 1) {}
};

/// What a check declares besides its name and body.
struct CheckSettings {
  CheckKind kind = CheckKind::unit;
  bool ignore = false;
  std::optional<std::string_view> ignore_message = {};
  ExpectFailure expect_failure = {};
};

/// The registry entry of the check `name`, whose `run` is `run`.
constexpr CheckEntry entry_of(const CheckName& name, const CheckSettings& settings,
                              RunResult (*run)()) {
  return CheckEntry{
      .name = name.text,
      .ignore = settings.ignore,
      .ignore_message = settings.ignore_message,
      .source_path = name.file,
      .start_line = name.line,
      .start_col = name.column,
      .end_line = name.line,
      .end_col = name.column + name.text.size(),
      .expect_failure = settings.expect_failure,
      .example_flags = {},
      .kind = settings.kind,
      .run = run,
  };
}

/// One check as written. The body passes by returning; it fails through `expect...` (going
/// on), `require...` and `fail` (stopping), or any exception.
struct Check {
  CheckName name;
  void (*body)();
  CheckSettings settings = {};
};

namespace detail {

template <const auto& Table, std::size_t I>
RunResult run_body() {
  Table[I].body();
  return RunResult::passed();
}

// Never defined: reached while compiling, it stops the compiler with its name.
void check_names_must_be_unique_and_not_empty();

// FNV-1a: names that differ almost always hash apart, so that only equal hashes need a look.
constexpr std::uint64_t name_hash(std::string_view name) noexcept {
  std::uint64_t hash = 14695981039346656037u;
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
  return hash;
}

// Refuses an empty name or a name given twice, with a few steps per name (an open-addressed
// set of their hashes): tables of thousands of checks compile within the compilers' default
// limits on constant evaluation.
template <std::size_t N>
consteval void check_names(const std::array<CheckEntry, N>& made) {
  constexpr std::size_t kSlots = std::bit_ceil(2 * N + 1);
  std::array<std::size_t, kSlots> slots{};  // an entry's index + 1; 0 while free
  for (std::size_t i = 0; i < N; ++i) {
    const std::string_view name = made[i].name;
    if (name.empty()) check_names_must_be_unique_and_not_empty();
    std::size_t slot = name_hash(name) & (kSlots - 1);
    for (; slots[slot] != 0; slot = (slot + 1) & (kSlots - 1)) {
      if (made[slots[slot] - 1].name == name) check_names_must_be_unique_and_not_empty();
    }
    slots[slot] = i + 1;
  }
}

template <const auto& Table, std::size_t... I>
consteval std::array<CheckEntry, sizeof...(I)> entries(std::index_sequence<I...>) {
  std::array<CheckEntry, sizeof...(I)> made{
      entry_of(Table[I].name, Table[I].settings, &run_body<Table, I>)...};
  check_names(made);
  return made;
}

template <std::size_t N>
consteval std::array<const CheckEntry*, N> pointers_to(const std::array<CheckEntry, N>& entries) {
  std::array<const CheckEntry*, N> pointers{};
  for (std::size_t i = 0; i < N; ++i) pointers[i] = &entries[i];
  return pointers;
}

}  // namespace detail

/// The entries of `Table`, an array of `Check` with static storage, in its order.
template <const auto& Table>
inline constexpr auto entries_of =
    detail::entries<Table>(std::make_index_sequence<std::size(Table)>{});

/// What `run_main` takes: the entries of `Table`, in its order (the order the checks start in).
/// Names must be unique and not empty, or the registry does not compile.
template <const auto& Table>
inline constexpr auto registry_of = detail::pointers_to(entries_of<Table>);

}  // namespace vesk::checks::inline VESK_ABI
