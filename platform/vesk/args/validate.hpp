#pragma once
// Declarations checked while compiling. The tables are constant data, so their mistakes can
// be refused before anything runs:
//
//   static_assert(args::validate(kTool));          // a command tree
//   static_assert(args::validate<grammar::root>()); // a record schema, its tree included
//
// A mistake makes the compiler refuse the declaration, and its diagnostic names the mistake:
// the check calls a function of `declaration_error` that is not constexpr. (A default that does
// not read is refused as the argument is declared, without `validate`.)

#include <cstddef>
#include <cstdlib>
#include <initializer_list>
#include <string_view>
#include <utility>

#include <vesk/abi.hpp>
#include <vesk/args/builtins.hpp>
#include <vesk/args/command.hpp>
#include <vesk/args/declaration_error.hpp>
#include <vesk/args/record.hpp>

namespace vesk::args::inline VESK_ABI {

namespace detail {

/// Converts to anything; only ever used unevaluated, to count a record's members.
struct AnyMember {
  template <class T>
  operator T() const noexcept {
    // Never called. Defined all the same, since a declaration alone is refused for types
    // without linkage (records in an unnamed namespace).
    std::abort();
  }
};

template <class R, std::size_t... I>
constexpr bool brace_initializable(std::index_sequence<I...>) {
  return requires {
    R{((void)I, AnyMember{})...};
  };
}

/// The number of members of the aggregate `R`.
template <class R, std::size_t N = 0>
consteval std::size_t member_count() {
  if constexpr (brace_initializable<R>(std::make_index_sequence<N + 1>{}))
    return member_count<R, N + 1>();
  else
    return N;
}

// Whether `command` declares an argument `id`. A test of its own rather than comparing a found
// pointer with null, which GCC cannot evaluate at compile time under its sanitizers.
consteval bool declares(const Command& command, std::string_view id) {
  for (const Arg& a : command.args())
    if (a.id() == id) return true;
  return false;
}

consteval void validate_relations(const Command& command, const Arg& a) {
  for (std::string_view id : a.conflicts())
    if (!declares(command, id)) declaration_error::conflict_names_no_argument();
  for (std::string_view id : a.needs()) {
    if (!declares(command, id)) declaration_error::requirement_names_no_argument();
    for (std::string_view other : a.conflicts())
      if (other == id) declaration_error::argument_conflicts_with_what_it_needs();
  }
}

// A range bounds values of the argument's type, and holds some; a check takes them.
consteval void validate_rules(const Arg& a) {
  const Rules& rules = a.rules();
  const Reader& reader = a.reader();
  Bound low = reader.least;
  Bound high = reader.most;
  for (const Bound* bound : {&rules.low, &rules.high})
    if (bound->kind != Bound::Kind::none && (reader.bounds & Bound::bit(bound->kind)) == 0)
      declaration_error::range_on_values_it_cannot_bound();
  if (rules.low.kind != Bound::Kind::none &&
      (low.kind == Bound::Kind::none || compare_bounds(rules.low, low) > 0))
    low = rules.low;
  if (rules.high.kind != Bound::Kind::none &&
      (high.kind == Bound::Kind::none || compare_bounds(rules.high, high) < 0))
    high = rules.high;
  if (low.kind != Bound::Kind::none && high.kind != Bound::Kind::none &&
      compare_bounds(low, high) > 0)
    declaration_error::range_that_is_empty();
  if (rules.check.present && rules.check.of != &reader)
    declaration_error::check_on_values_of_another_type();
}

consteval void validate_args(const Command& command) {
  const auto args = command.args();
  bool optional_seen = false;
  bool list_seen = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const Arg& a = args[i];
    if (!a.long_name().empty() && is_builtin_long(command, a.long_name()))
      declaration_error::duplicate_long_option();
    if (a.short_name() != '\0' && is_builtin_short(command, a.short_name()))
      declaration_error::duplicate_short_option();
    for (std::size_t j = i + 1; j < args.size(); ++j) {
      const Arg& b = args[j];
      if (a.id() == b.id()) declaration_error::duplicate_argument_id();
      if (!a.long_name().empty() && a.long_name() == b.long_name())
        declaration_error::duplicate_long_option();
      if (a.short_name() != '\0' && a.short_name() == b.short_name())
        declaration_error::duplicate_short_option();
    }
    validate_relations(command, a);
    validate_rules(a);
    if (a.is_flag() && (a.has_default() || !a.choices().empty()))
      declaration_error::flag_with_default_or_choices();
    if (a.is_flag() && !a.env().empty()) declaration_error::flag_with_environment_variable();
    if (!a.choices().empty() && !a.reader().names)
      declaration_error::choices_on_an_argument_that_is_not_text();
    if (a.is_trailing() && !a.is_positional())
      declaration_error::trailing_argument_is_not_positional();
    if (!a.is_positional()) continue;
    if (list_seen) declaration_error::list_positional_is_not_the_last_positional();
    if (a.is_required() && optional_seen)
      declaration_error::required_positional_after_optional_one();
    optional_seen = optional_seen || !a.is_required();
    list_seen = a.is_multiple();
  }
  for (const Group& group : command.groups())
    for (std::string_view id : group.members())
      if (!declares(command, id)) declaration_error::group_member_names_no_argument();
}

}  // namespace detail

/// True for a well-formed tree; a mistake anywhere in it is a compile error naming the mistake
/// (see `declaration_error`).
consteval bool validate(const Command& command) {
  detail::validate_args(command);
  const auto subs = command.subcommands();
  for (std::size_t i = 0; i < subs.size(); ++i) {
    for (std::size_t j = i + 1; j < subs.size(); ++j) {
      const Command& a = subs[i];
      const Command& b = subs[j];
      if (a.name() == b.name() || a.name() == b.alias() ||
          (!a.alias().empty() && (a.alias() == b.name() || a.alias() == b.alias())))
        declaration_error::duplicate_command_name_or_alias();
    }
    // An index, when there is one, finds every subcommand by each of its names.
    if (command.find_subcommand(subs[i].name()) != &subs[i] ||
        (!subs[i].alias().empty() && command.find_subcommand(subs[i].alias()) != &subs[i]))
      declaration_error::subcommand_index_misses_a_name();
    validate(subs[i]);
  }
  return true;
}

namespace detail {

template <const auto& S>
consteval void validate_rows() {
  using Schema = schema_t<S>;
  constexpr std::size_t rows = Schema::row_count;
  if (rows != member_count<typename Schema::record_type>())
    declaration_error::record_rows_do_not_match_its_members();
  std::size_t nested = 0;
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    ((nested += is_nested<row_t<S, I>> ? 1 : 0), ...);
    (
        [&] {
          constexpr std::size_t i = I;
          [&]<std::size_t... J>(std::index_sequence<J...>) {
            (
                [&] {
                  using A = decltype(row_at<i>(S.rows()).member());
                  using B = decltype(row_at<J>(S.rows()).member());
                  if constexpr (J > i && std::is_same_v<A, B>)
                    if (row_at<i>(S.rows()).member() == row_at<J>(S.rows()).member())
                      declaration_error::record_member_bound_twice();
                }(),
                ...);
          }
          (std::make_index_sequence<rows>{});
        }(),
        ...);
  }
  (std::make_index_sequence<rows>{});
  if (nested > 1) declaration_error::record_with_two_subcommand_members();
}

template <class Table>
struct ValidateTable;

template <class Set, const auto&... Records>
struct ValidateTable<Table<Set, Records...>> {
  static consteval void run();
};

}  // namespace detail

/// True for a well-formed record schema: its rows match the record's members one for one,
/// and every record it reaches through subcommand members, and the whole declared tree, are
/// well-formed too.
template <const auto& S>
consteval bool validate() {
  detail::validate_rows<S>();
  constexpr std::size_t nested = detail::nested_index<S>;
  if constexpr (nested < detail::schema_t<S>::row_count)
    detail::ValidateTable<typename detail::row_t<S, nested>::table>::run();
  return validate(declare<S>());
}

namespace detail {

template <class Set, const auto&... Records>
consteval void ValidateTable<Table<Set, Records...>>::run() {
  (validate_rows<Records>(), ...);
  (
      [] {
        constexpr std::size_t nested = nested_index<Records>;
        if constexpr (nested < schema_t<Records>::row_count)
          ValidateTable<typename row_t<Records, nested>::table>::run();
      }(),
      ...);
}

}  // namespace detail

}  // namespace vesk::args::inline VESK_ABI
