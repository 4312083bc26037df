#pragma once
// Matches into records: each field is taken out of the matches by its id, at its type.

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "args/error.hpp"
#include "args/matches.hpp"
#include "args/result.hpp"
#include "cli/detail/schema.hpp"

namespace vesk::cli::detail {

args::Error missing_argument(std::string_view id);
args::Error missing_subcommand();
args::Error unrecognized_subcommand(std::string_view name);

template <class T>
constexpr bool is_optional = false;
template <class T>
constexpr bool is_optional<std::optional<T>> = true;

/// Reads one field. A required value that is missing (which the parser's own checks rule
/// out) is an error naming the field.
template <class T>
std::optional<args::Error> read(args::Matches& matches, std::string_view id, T& out) {
  if constexpr (std::is_same_v<T, std::vector<std::string>>) {
    out = matches.remove_many<std::string>(id);
  } else if constexpr (is_optional<T>) {
    out = matches.remove_one<typename T::value_type>(id);
  } else {
    auto value = matches.remove_one<T>(id);
    if (!value) return missing_argument(id);
    out = std::move(*value);
  }
  return std::nullopt;
}

/// The record of one command from its own matches, fields in declaration order.
template <class Record>
args::Result<Record> convert(args::Matches& matches) {
  Record record{};
  std::optional<args::Error> error;
  std::apply(
      [&](const auto&... f) {
        ((error = error ? error : read(matches, f.arg.id(), record.*(f.member))), ...);
      },
      Schema<Record>::fields);
  if (error) return std::move(*error);
  return record;
}

/// The variant of the chosen subcommand: the first entry of `Wrapper`'s table whose name
/// equals the subcommand's name selects the alternative.
template <class Wrapper>
args::Result<Wrapper> select(args::Matches& matches) {
  using Variant = typename Wrapper::Variant;
  using Converter = args::Result<Wrapper> (*)(args::Matches&);
  static constexpr auto converters = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<Converter, sizeof...(I)>{+[](args::Matches& m) -> args::Result<Wrapper> {
      using Record = std::variant_alternative_t<I, Variant>;
      auto record = convert<Record>(m);
      if (!record) return std::move(record).error();
      return Wrapper{Variant(std::in_place_index<I>, std::move(record).value())};
    }...};
  }
  (std::make_index_sequence<std::variant_size_v<Variant>>{});

  auto sub = matches.remove_subcommand();
  if (!sub) return missing_subcommand();
  const auto& table = table_of<Variant>;
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].name() == sub->name) return converters[i](sub->matches);
  return unrecognized_subcommand(sub->name);
}

}  // namespace vesk::cli::detail
