#pragma once
// The machinery behind the grammar tables. Each record has one schema: its command's
// settings and one row per field that binds the member to its argument declaration. The
// parser declaration, the conversion from matches and the rendering all follow from it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "args/argument.hpp"
#include "args/command.hpp"
#include "args/group.hpp"

namespace vesk::cli::detail {

/// Settings of one command, besides its arguments.
struct CommandInfo {
  std::string_view name;
  std::string_view variant;  ///< the record's name in renderings
  std::string_view about;
  std::string_view alias = {};
  bool hidden = false;
};

/// One field: the member it fills and the argument that fills it (id = field name).
template <class Record, class T>
struct Field {
  T Record::*member;
  args::Arg arg;
};

/// A positional argument; positionals are numbered in declaration order.
constexpr args::Arg positional(std::string_view id) {
  return args::Arg(id);
}

/// A named argument, `--long`.
constexpr args::Arg option(std::string_view id, std::string_view long_name) {
  return args::Arg(id).long_name(long_name);
}

/// The kind, action and requirement follow from the field's type: text and integers without
/// a default are required; optionals, flags and lists are not.
template <class T>
constexpr args::Arg infer(args::Arg arg) {
  using args::Action;
  using args::ValueKind;
  if constexpr (std::is_same_v<T, std::string>)
    return arg.kind(ValueKind::text).required(!arg.has_default());
  else if constexpr (std::is_same_v<T, std::optional<std::string>>)
    return arg.kind(ValueKind::text);
  else if constexpr (std::is_same_v<T, bool>)
    return arg.kind(ValueKind::flag).action(Action::set_true);
  else if constexpr (std::is_same_v<T, std::uint64_t>)
    return arg.kind(ValueKind::u64).required(!arg.has_default());
  else if constexpr (std::is_same_v<T, std::optional<std::uint64_t>>)
    return arg.kind(ValueKind::u64);
  else if constexpr (std::is_same_v<T, std::uint32_t>)
    return arg.kind(ValueKind::u32).required(!arg.has_default());
  else if constexpr (std::is_same_v<T, std::optional<std::filesystem::path>>)
    return arg.kind(ValueKind::path);
  else if constexpr (std::is_same_v<T, std::vector<std::string>>)
    return arg.kind(ValueKind::text).action(Action::append).one_or_more();
  else
    static_assert(!sizeof(T), "no argument kind for this field type");
}

template <class Record, class T>
constexpr Field<Record, T> field(T Record::*member, args::Arg arg) {
  return {member, infer<T>(arg)};
}

/// Specialised once per record (see the grammar tables): `info` and `fields`.
template <class Record>
struct Schema;

template <class Record>
constexpr std::size_t field_count =
    std::tuple_size_v<std::decay_t<decltype(Schema<Record>::fields)>>;

/// The argument declarations of a record, in field order, in static storage.
template <class Record>
inline constexpr auto args_of =
    std::apply([](const auto&... f) { return std::array<args::Arg, sizeof...(f)>{f.arg...}; },
               Schema<Record>::fields);

template <class Record>
inline constexpr auto ids_of = std::apply(
    [](const auto&... f) { return std::array<std::string_view, sizeof...(f)>{f.arg.id()...}; },
    Schema<Record>::fields);

/// The group named after the variant, listing every argument id. It imposes no rule.
template <class Record>
inline constexpr std::array<args::Group, 1> group_of = {
    args::Group(Schema<Record>::info.variant).members(ids_of<Record>)};

/// The command a record's schema declares: name, group (only when there are fields),
/// arguments, about text with no long text, alias, hidden — in this order.
template <class Record>
constexpr args::Command declare() {
  constexpr const CommandInfo& info = Schema<Record>::info;
  args::Command command(info.name);
  if constexpr (field_count < Record >> 0) command = command.groups(group_of<Record>);
  command = command.args(args_of<Record>).about(info.about).long_about({});
  if (!info.alias.empty()) command = command.alias(info.alias);
  if (info.hidden) command = command.hidden();
  return command;
}

/// The commands of a variant's alternatives, in order, in static storage.
template <class Variant>
inline constexpr auto table_of = []<std::size_t... I>(std::index_sequence<I...>) {
  return std::array<args::Command, sizeof...(I)>{
      declare<std::variant_alternative_t<I, Variant>>()...};
}
(std::make_index_sequence<std::variant_size_v<Variant>>{});

}  // namespace vesk::cli::detail
