#pragma once
// The command a schema declares (`declare<S>()`): built once, in static storage, from the
// schema's rows and settings.

#include <cstddef>

#include <vesk/abi.hpp>
#include <vesk/args/command.hpp>
#include <vesk/args/detail/schema_rows.hpp>
#include <vesk/args/detail/set_hooks.hpp>

namespace vesk::args::inline VESK_ABI {

namespace detail {

template <const auto& S>
constexpr Command build() {
  Command command(S.name());
  if constexpr (detail::schema_t<S>::row_count > 0) command = command.groups(detail::group_of<S>);
  command = command.args(detail::args_of<S>).about(S.about_text()).long_about({});
  if (!S.alias_name().empty()) command = command.alias(S.alias_name());
  if (S.is_hidden()) command = command.hidden();
  if (!S.version_text().empty()) command = command.version(S.version_text());
  if (S.is_arg_required_else_help()) command = command.arg_required_else_help();
  constexpr std::size_t nested = detail::nested_index<S>;
  if constexpr (nested < detail::schema_t<S>::row_count) {
    using Row = detail::row_t<S, nested>;
    using Set = typename Row::table::set_type;
    // A set that names its own way of attaching its commands is asked; it must be a constant.
    if constexpr (adds_its_commands<Set>) {
      command = Set::add_commands(command);
    } else {
      command = command.subcommands(Row::table::commands, Row::table::index);
    }
    command = command.subcommand_required(!Row::optional);
  }
  return command;
}

template <const auto& S>
inline constexpr Command declared = build<S>();

}  // namespace detail

/// The command `S` declares, a new copy of constant data: name, group (when the record has
/// members), arguments, about text with no long text, alias, hidden, version, help when nothing
/// follows, and the subcommands of a subcommand member (required unless the member is optional).
template <const auto& S>
constexpr Command declare() {
  return detail::declared<S>;
}

}  // namespace vesk::args::inline VESK_ABI
