#pragma once
// Rows: what binds one member of a record to its argument (`positional`, `option`: a `Field`),
// or to the set of records that become its subcommands (`subcommands`: a `Nested`).

#include <concepts>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include <vesk/abi.hpp>
#include <vesk/args/argument.hpp>
#include <vesk/args/detail/name.hpp>
#include <vesk/args/field_type.hpp>

namespace vesk::args::inline VESK_ABI {

/// A row that binds a member to an argument. Its settings are those of `Arg`, but for the
/// kind, multiplicity and requirement, which the member's type decides.
template <class Record, class T>
class Field {
  // Defined ahead of the setters: clang 14 cannot evaluate them at compile time otherwise.
  template <class F>
  constexpr Field with(F f) const {
    Field copy = *this;
    copy.arg_ = f(arg_);
    return copy;
  }

 public:
  using Type = FieldType<T>;
  using value_type = typename Type::value_type;
  using record_type = Record;

  constexpr Field(T Record::*member, std::string_view id, bool named)
      : member_(member), arg_(Arg(id).value<value_type>()), named_(named) {
    static_assert(!std::is_same_v<T, std::vector<bool>>, "a list of flags means nothing");
    static_assert(Type::supported,
                  "vesk::args: this member's type is no argument value. Use std::string, "
                  "std::filesystem::path, bool, an integer, float, double, a "
                  "std::chrono::duration, an enum with choices_of, or std::optional or "
                  "std::vector of one; or give the type a value type: specialise "
                  "vesk::args::ValueType<T> with `static constexpr Parsed<T> "
                  "parse(std::string_view)` (see <vesk/args/value.hpp>)");
    if (named) long_ = detail::hyphenated(id);
  }

  [[nodiscard]] constexpr Field help(std::string_view text) const {
    return with([&](Arg a) { return a.help(text); });
  }
  [[nodiscard]] constexpr Field value_name(std::string_view name) const {
    return with([&](Arg a) { return a.value_name(name); });
  }
  [[nodiscard]] constexpr Field default_value(std::string_view text) const {
    return with([&](Arg a) { return a.default_value(text); });
  }
  [[nodiscard]] constexpr Field short_name(char c) const {
    return with([&](Arg a) { return a.short_name(c); });
  }
  /// Replaces the long option derived from the id.
  [[nodiscard]] constexpr Field long_name(std::string_view name) const {
    return with([&](Arg a) { return a.long_name(name); });
  }
  [[nodiscard]] constexpr Field conflicts_with(
      std::string_view id, std::convertible_to<std::string_view> auto... more) const {
    return with([&](Arg a) { return a.conflicts_with(id, more...); });
  }
  [[nodiscard]] constexpr Field needs(std::string_view id,
                                      std::convertible_to<std::string_view> auto... more) const {
    return with([&](Arg a) { return a.needs(id, more...); });
  }
  [[nodiscard]] constexpr Field env(std::string_view name) const {
    return with([&](Arg a) { return a.env(name); });
  }
  /// For a list: at least one value. (A single value is required by its type already.)
  [[nodiscard]] constexpr Field required() const {
    static_assert(Type::multiple,
                  "only a list is made required: a single value is required "
                  "unless its member is a std::optional");
    return with([](Arg a) { return a.required(); });
  }
  [[nodiscard]] constexpr Field trailing() const {
    return with([](Arg a) { return a.trailing(); });
  }
  [[nodiscard]] constexpr Field choices(std::span<const std::string_view> names) const {
    return with([&](Arg a) { return a.choices(names); });
  }
  /// The smallest, the largest, or the smallest and largest value accepted, as values of the
  /// member's type.
  [[nodiscard]] constexpr Field at_least(const value_type& low) const {
    return with([&](Arg a) { return a.at_least(low); });
  }
  [[nodiscard]] constexpr Field at_most(const value_type& high) const {
    return with([&](Arg a) { return a.at_most(high); });
  }
  [[nodiscard]] constexpr Field between(const value_type& low, const value_type& high) const {
    return with([&](Arg a) { return a.between(low, high); });
  }
  /// Accepts only the values for which `F` is true (see `Arg::check`).
  template <auto F>
  [[nodiscard]] constexpr Field check(std::string_view reason) const {
    return with([&](Arg a) { return a.template check<F, value_type>(reason); });
  }

  constexpr T Record::*member() const noexcept { return member_; }
  constexpr std::string_view id() const noexcept { return arg_.id(); }

  /// The argument this row declares. Its long option may be a view into the row itself: ask
  /// the row in static storage.
  constexpr Arg arg() const noexcept {
    Arg a = arg_.multiple(Type::multiple || arg_.is_trailing())
                .required(arg_.is_required() || (Type::required && !arg_.has_default()));
    if (named_ && a.long_name().empty()) a = a.long_name(long_.view());
    return a;
  }

 private:
  T Record::*member_;
  Arg arg_;
  bool named_;
  detail::Name long_;
};

/// A positional argument; positionals are numbered in declaration order.
template <class Record, class T>
constexpr Field<Record, T> positional(T Record::*member, std::string_view id) {
  return {member, id, false};
}

/// A named argument: `--` and the id with `_` as `-` (`reply_to` → `--reply-to`).
template <class Record, class T>
constexpr Field<Record, T> option(T Record::*member, std::string_view id) {
  return {member, id, true};
}

/// A row that binds a member holding one record of a set (or none, for `std::optional`) to the
/// set's table: the records become the command's subcommands.
template <class Record, class T, class Table>
class Nested {
 public:
  using record_type = Record;
  using table = Table;
  static constexpr bool optional = !std::is_same_v<T, typename Table::set_type>;
  static_assert(std::is_same_v<T, typename Table::set_type> ||
                    std::is_same_v<T, std::optional<typename Table::set_type>>,
                "a subcommand member holds the table's set, or an optional one");

  constexpr Nested(T Record::*member, std::string_view id) : member_(member), id_(id) {}

  constexpr T Record::*member() const noexcept { return member_; }
  constexpr std::string_view id() const noexcept { return id_; }

 private:
  T Record::*member_;
  std::string_view id_;
};

/// The member that holds the chosen subcommand's record; `table` lists the records.
template <class Record, class T, class Table>
constexpr Nested<Record, T, Table> subcommands(T Record::*member, std::string_view id,
                                               const Table&) {
  return {member, id};
}

}  // namespace vesk::args::inline VESK_ABI
