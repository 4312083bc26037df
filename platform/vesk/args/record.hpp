#pragma once
// Records bound to declarations. A record type is declared once, as a row per member that
// binds the member to its argument; the command declaration, the conversion from matches and
// the rendering all follow from those rows.
//
//   struct Send { std::string target; std::optional<std::string> from; bool deferred = false; };
//
//   inline constexpr auto send =
//       args::record<Send>("send")
//           .about("Send a message")
//           .fields(args::positional(&Send::target, "target"),
//                   args::positional(&Send::from, "from"),
//                   args::option(&Send::deferred, "deferred").help("Spool only"));
//
// The member's type alone decides what kind of argument it is (`FieldType`): a value type
// (`std::string`, a path, a number, a duration, a program's own type with a `ValueType`) is
// required unless defaulted, `std::optional<T>` may be absent, `bool` is a flag,
// `std::vector<T>` a list, an enum with `choices_of` a choice among names. A member
// that holds a set of records (`args::subcommands`) makes the record's command take those
// records as subcommands. A set is a struct holding `std::variant<Records...> value`, and its
// table (`args::Table`) names one declared record per alternative, in order. A set may declare
// `static constexpr Command add_commands(Command)` and `static Result<Set> from_matches(Matches&)`
// (over its table); declaring and converting then go through them.
//
// Schemas, and the tables that list them, must be variables with static storage (`inline
// constexpr` at namespace scope): the declarations hold views into them.

#include <array>
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <vesk/abi.hpp>
#include <vesk/args/argument.hpp>
#include <vesk/args/command.hpp>
#include <vesk/args/environment.hpp>
#include <vesk/args/error.hpp>
#include <vesk/args/group.hpp>
#include <vesk/args/matches.hpp>
#include <vesk/args/parse.hpp>
#include <vesk/args/render.hpp>
#include <vesk/args/result.hpp>
#include <vesk/args/value.hpp>

namespace vesk::args::inline VESK_ABI {

// ---------------------------------------------------------------------------------------------
// Field types: what a member of each type is as an argument, and how it is read back.

/// `FieldType<T>`: `value_type` (what one value is read as), `multiple` (a list), `required`
/// (must be given unless defaulted), `must_have` (a member left without a value is an error),
/// `set` (one value into the member) and `render`. For a type no value type reads, `supported`
/// is false: binding a member of it is refused with one message (in `Field`), and the
/// stand-ins below keep the rest quiet.
template <class T>
struct FieldType {
  static constexpr bool supported = false;
  using value_type = std::string;
  static constexpr bool multiple = false;
  static constexpr bool required = false;
  static constexpr bool must_have = false;
  static void set(T&, const RawValue&) {}
  static void render(std::string&, const T&) {}
};

/// One value that must be there (a flag always is: false unless given).
template <Value T>
struct FieldType<T> {
  static constexpr bool supported = true;
  using value_type = T;
  static constexpr bool multiple = false;
  static constexpr bool required = !std::is_same_v<T, bool>;
  static constexpr bool must_have = true;
  static void set(T& out, const RawValue& value) { detail::Convert<T>::assign(out, value); }
  static void render(std::string& out, const T& value) { render_to(out, value); }
};

/// One value or none.
template <Value T>
struct FieldType<std::optional<T>> {
  static constexpr bool supported = true;
  using value_type = T;
  static constexpr bool multiple = false;
  static constexpr bool required = false;
  static constexpr bool must_have = false;
  static void set(std::optional<T>& out, const RawValue& value) {
    detail::Convert<T>::assign(out.emplace(), value);
  }
  static void render(std::string& out, const std::optional<T>& value) { render_to(out, value); }
};

/// Any number of values, in command-line order; `required` on the row asks for at least one.
template <Value T>
struct FieldType<std::vector<T>> {
  static constexpr bool supported = true;
  using value_type = T;
  static constexpr bool multiple = true;
  static constexpr bool required = false;
  static constexpr bool must_have = false;
  static void set(std::vector<T>& out, const RawValue& value) {
    detail::Convert<T>::assign(out.emplace_back(), value);
  }
  static void render(std::string& out, const std::vector<T>& value) { render_to(out, value); }
};

namespace detail {

/// A short name computed at compile time and kept by value, since no literal holds it.
struct Name {
  char text[40] = {};
  std::size_t size = 0;

  constexpr std::string_view view() const noexcept { return {text, size}; }
  constexpr void push(char c) {
    if (size == sizeof text) throw "a derived name is longer than 40 characters";
    text[size++] = c;
  }
};

/// `session_id` → `session-id`: a long option from an id.
constexpr Name hyphenated(std::string_view id) {
  Name name;
  for (char c : id) name.push(c == '_' ? '-' : c);
  return name;
}

/// `cleanup-session` → `CleanupSession`, `_echo-commune` → `EchoCommune`: a record's name.
constexpr Name upper_camel(std::string_view command) {
  Name name;
  bool start = true;
  for (char c : command) {
    if (c == '-' || c == '_') {
      start = true;
      continue;
    }
    name.push(start && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    start = false;
  }
  return name;
}

}  // namespace detail

// ---------------------------------------------------------------------------------------------
// Rows.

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

// ---------------------------------------------------------------------------------------------
// Schemas.

/// A record's command: its settings and its rows, in the order of the record's members.
template <class Record, class... Rows>
class Schema {
  template <class F>
  constexpr Schema with(F f) const {
    Schema copy = *this;
    f(copy);
    return copy;
  }

 public:
  using record_type = Record;
  static constexpr std::size_t row_count = sizeof...(Rows);

  constexpr Schema(std::string_view name, std::tuple<Rows...> rows = {})
      : name_(name), display_name_(detail::upper_camel(name)), rows_(rows) {}

  [[nodiscard]] constexpr Schema about(std::string_view text) const {
    return with([&](Schema& s) { s.about_ = text; });
  }
  /// Another name that selects the command; never shown in help.
  [[nodiscard]] constexpr Schema alias(std::string_view name) const {
    return with([&](Schema& s) { s.alias_ = name; });
  }
  /// Left out of help; parses like any other command.
  [[nodiscard]] constexpr Schema hidden() const {
    return with([](Schema& s) { s.hidden_ = true; });
  }
  /// Adds `-V`/`--version` to this command.
  [[nodiscard]] constexpr Schema version(std::string_view text) const {
    return with([&](Schema& s) { s.version_ = text; });
  }
  /// With nothing after the command, the parse ends with its help.
  [[nodiscard]] constexpr Schema arg_required_else_help() const {
    return with([](Schema& s) { s.else_help_ = true; });
  }
  /// The record's name in renderings and of its group; by default the command's name in
  /// upper camel case.
  [[nodiscard]] constexpr Schema display_name(std::string_view name) const {
    return with([&](Schema& s) {
      s.display_name_ = {};
      for (char c : name) s.display_name_.push(c);
    });
  }
  /// The rows, one per member of the record, in member order.
  template <class... Fields>
  [[nodiscard]] constexpr Schema<Record, Fields...> fields(Fields... rows) const {
    static_assert((std::is_same_v<typename Fields::record_type, Record> && ...),
                  "every row binds a member of this record");
    Schema<Record, Fields...> out(name_, std::tuple<Fields...>(rows...));
    out.about_ = about_;
    out.alias_ = alias_;
    out.version_ = version_;
    out.hidden_ = hidden_;
    out.else_help_ = else_help_;
    out.display_name_ = display_name_;
    return out;
  }

  constexpr std::string_view name() const noexcept { return name_; }
  constexpr std::string_view about_text() const noexcept { return about_; }
  constexpr std::string_view alias_name() const noexcept { return alias_; }
  constexpr std::string_view version_text() const noexcept { return version_; }
  constexpr bool is_hidden() const noexcept { return hidden_; }
  constexpr bool is_arg_required_else_help() const noexcept { return else_help_; }
  /// A view into the schema itself: ask the schema in static storage.
  constexpr std::string_view display_name() const noexcept { return display_name_.view(); }
  constexpr const std::tuple<Rows...>& rows() const noexcept { return rows_; }

 private:
  template <class, class...>
  friend class Schema;

  std::string_view name_;
  std::string_view about_;
  std::string_view alias_;
  std::string_view version_;
  bool hidden_ = false;
  bool else_help_ = false;
  detail::Name display_name_;
  std::tuple<Rows...> rows_;
};

/// The schema of `Record`'s command, named `name`; add rows with `fields`.
template <class Record>
constexpr Schema<Record> record(std::string_view name) {
  return Schema<Record>(name);
}

namespace detail {

template <class Row>
constexpr bool is_nested = false;
template <class Record, class T, class Table>
constexpr bool is_nested<Nested<Record, T, Table>> = true;

template <const auto& S>
using schema_t = std::remove_cvref_t<decltype(S)>;

template <const auto& S, std::size_t I>
using row_t = std::tuple_element_t<I, std::remove_cvref_t<decltype(S.rows())>>;

/// Position of row `I` among the argument rows (the subcommand row declares no argument).
template <const auto& S, std::size_t I>
constexpr std::size_t arg_index = []<std::size_t... J>(std::index_sequence<J...>) {
  return (std::size_t{0} + ... + (is_nested<row_t<S, J>> ? 0 : 1));
}
(std::make_index_sequence<I>{});

template <const auto& S>
constexpr std::size_t arg_count = arg_index<S, schema_t<S>::row_count>;

template <const auto& S>
constexpr auto nested_flags = []<std::size_t... I>(std::index_sequence<I...>) {
  return std::array<bool, sizeof...(I)>{is_nested<row_t<S, I>>...};
}
(std::make_index_sequence<schema_t<S>::row_count>{});

/// The index of the subcommand row, or `row_count` when there is none.
template <const auto& S>
constexpr std::size_t nested_index = [] {
  std::size_t i = 0;
  while (i < nested_flags<S>.size() && !nested_flags<S>[i]) ++i;
  return i;
}();

/// The index of each argument's row.
template <const auto& S>
constexpr auto arg_rows = [] {
  std::array<std::size_t, arg_count<S>> rows{};
  std::size_t n = 0;
  for (std::size_t i = 0; i < nested_flags<S>.size(); ++i)
    if (!nested_flags<S>[i]) rows[n++] = i;
  return rows;
}();

template <const auto& S>
inline constexpr auto args_of = []<std::size_t... J>(std::index_sequence<J...>) {
  return std::array<Arg, sizeof...(J)>{std::get<arg_rows<S>[J]>(S.rows()).arg()...};
}
(std::make_index_sequence<arg_count<S>>{});

template <const auto& S>
inline constexpr auto ids_of = [] {
  std::array<std::string_view, arg_count<S>> out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = args_of<S>[i].id();
  return out;
}();

/// The group named after the record, listing every argument; it imposes no rule.
template <const auto& S>
inline constexpr std::array<Group, 1> group_of = {Group(S.display_name()).members(ids_of<S>)};

}  // namespace detail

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
    if constexpr (requires(Command c) { Set::add_commands(c); }) {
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

namespace detail {

/// Where a conversion puts the error that stops it. On the heap, since through the parser no
/// conversion fails: the common path only carries a null pointer.
struct ErrorSlot {
  std::unique_ptr<Error> error;
  void set(Error e) { error = std::make_unique<Error>(std::move(e)); }
};

template <const auto& S, std::size_t I>
void set_member(typename schema_t<S>::record_type& record, const RawValue& value) {
  using Row = row_t<S, I>;
  constexpr auto member = std::get<I>(S.rows()).member();
  Row::Type::set(record.*member, value);
}

/// Per argument, what puts one of its values into the record.
template <const auto& S>
inline constexpr auto setters = []<std::size_t... J>(std::index_sequence<J...>) {
  using Setter = void (*)(typename schema_t<S>::record_type&, const RawValue&);
  return std::array<Setter, sizeof...(J)>{&set_member<S, arg_rows<S>[J]>...};
}
(std::make_index_sequence<arg_count<S>>{});

template <const auto& S>
bool fill(Matches& matches, typename schema_t<S>::record_type& record, ErrorSlot& error);

// After the values are in: a member that must have one and got none is an error, and a
// subcommand member is filled from the subcommand's matches.
template <const auto& S, std::size_t I>
bool finish_row(Matches& matches, typename schema_t<S>::record_type& record,
                std::span<const bool> seen, ErrorSlot& error) {
  using Row = row_t<S, I>;
  const Row& row = std::get<I>(S.rows());
  if constexpr (is_nested<Row>) {
    using Table = typename Row::table;
    using Set = typename Table::set_type;
    auto& member = record.*(row.member());
    // No subcommand, or one the table does not know, leaves an optional member empty.
    if constexpr (Row::optional) {
      const Command* chosen = matches.subcommand();
      if (chosen == nullptr || !Table::contains(*chosen)) return true;
    }
    // A set with a conversion of its own is converted by it (and compiled where it is
    // defined, not in every conversion that holds the set).
    if constexpr (requires { Set::from_matches(matches); }) {
      Result<Set> set = Set::from_matches(matches);
      if (!set) {
        error.set(std::move(set).error());
        return false;
      }
      if constexpr (Row::optional) {
        member.emplace(std::move(*set));
      } else {
        member = std::move(*set);
      }
      return true;
    } else if constexpr (Row::optional) {
      return Table::fill(matches, member.emplace(), error);
    } else {
      return Table::fill(matches, member, error);
    }
  } else {
    if (!Row::Type::must_have || seen[arg_index<S, I>]) return true;
    error.set(Error::missing_required_argument_from_matches(std::string(row.id())));
    return false;
  }
}

/// Fills a freshly made record from the matches of its command: every value into its
/// member, in one pass over the values.
template <const auto& S>
bool fill(Matches& matches, typename schema_t<S>::record_type& record, ErrorSlot& error) {
  // Lists get their room first: one allocation each, not one per doubling.
  [&]<std::size_t... J>(std::index_sequence<J...>) {
    (
        [&] {
          using Row = row_t<S, arg_rows<S>[J]>;
          if constexpr (Row::Type::multiple) {
            constexpr auto member = std::get<arg_rows<S>[J]>(S.rows()).member();
            (record.*member).reserve(matches.count(J));
          }
        }(),
        ...);
  }
  (std::make_index_sequence<arg_count<S>>{});
  std::array<bool, arg_count<S>> seen{};
  matches.remove_all([&](std::size_t arg, const RawValue& value) {
    if (arg >= seen.size()) return;  // matches made against another declaration
    setters<S>[arg](record, value);
    seen[arg] = true;
  });
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return (finish_row<S, I>(matches, record, seen, error) && ...);
  }
  (std::make_index_sequence<schema_t<S>::row_count>{});
}

}  // namespace detail

/// The record `S` describes, from the matches of its command: each member read in row order.
/// A value that must be there and is not is an error naming the argument's id (through the
/// parser this cannot happen).
template <const auto& S>
Result<typename detail::schema_t<S>::record_type> convert(Matches& matches) {
  using Record = typename detail::schema_t<S>::record_type;
  Result<Record> result{Record{}};
  detail::ErrorSlot error;
  if (!detail::fill<S>(matches, *result, error)) result = std::move(*error.error);
  return result;
}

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
            const Row& row = std::get<I>(S.rows());
            if (I != 0) out += ", ";
            out += row.id();
            out += ": ";
            const auto& value = record.*(row.member());
            if constexpr (detail::is_nested<Row>) {
              if constexpr (Row::optional) {
                if (!value) {
                  out += "None";
                } else {
                  out += "Some(";
                  Row::table::render(out, *value);
                  out += ')';
                }
              } else {
                Row::table::render(out, value);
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

// ---------------------------------------------------------------------------------------------
// Tables.

/// The records of `Set` (a struct holding `std::variant<...> value`), one schema per
/// alternative, in order. The records' commands are declared in static storage.
template <class Set, const auto&... Records>
struct Table {
  using set_type = Set;
  using variant_type = decltype(Set::value);
  static_assert(sizeof...(Records) == std::variant_size_v<variant_type>,
                "one record per alternative of the set");
  static_assert(std::is_default_constructible_v<Set>,
                "a set must be default-constructible: declare its records before it (records "
                "declared inside it are incomplete where its variant is, and std::variant then "
                "takes the first for one that cannot be made by default)");

  static constexpr std::array<Command, sizeof...(Records)> commands = {declare<Records>()...};

  /// The names of the commands, for finding one by name in a few comparisons.
  static constexpr auto index = [] {
    std::array<NameIndexEntry, Command::name_count(commands)> out{};
    Command::name_index(commands, out);
    return out;
  }();

  /// True exactly for the declared names (not aliases).
  static constexpr bool contains(std::string_view name) noexcept {
    for (const Command& command : commands)
      if (command.name() == name) return true;
    return false;
  }
  /// True when `command` is one of the table's declarations, or is named like one.
  static constexpr bool contains(const Command& command) noexcept {
    return is_ours(command) || contains(command.name());
  }

  /// The record of the chosen subcommand, taken out of `matches`.
  static Result<Set> from_matches(Matches& matches) {
    Result<Set> result{Set{}};
    detail::ErrorSlot error;
    if (!fill(matches, *result, error)) result = std::move(*error.error);
    return result;
  }

  /// The same, into `set`: false, with `error` set, when it cannot.
  static bool fill(Matches& matches, Set& set, detail::ErrorSlot& error) {
    std::optional<SubcommandMatches> sub = matches.remove_subcommand();
    if (!sub) {
      error.set(Error::missing_subcommand_from_matches());
      return false;
    }
    const std::size_t index = index_of(sub->matches.command(), sub->name);
    if (index == commands.size()) {
      error.set(Error::invalid_subcommand_from_matches(std::string(sub->name)));
      return false;
    }
    return fillers[index](sub->matches, set, error);
  }

  static void render(std::string& out, const Set& set) { renderers[set.value.index()](out, set); }

 private:
  // The position of the chosen command in the table: from its declaration when that is one of
  // the table's, else by name (matches made against a copy of the tree).
  static constexpr bool is_ours(const Command& command) noexcept {
    // `<` between pointers into different arrays is unspecified; `std::less` orders all.
    constexpr std::less<const Command*> before;
    return !before(&command, commands.data()) &&
           before(&command, commands.data() + commands.size());
  }

  static std::size_t index_of(const Command& chosen, std::string_view name) noexcept {
    if (is_ours(chosen)) return static_cast<std::size_t>(&chosen - commands.data());
    std::size_t i = 0;
    while (i < commands.size() && commands[i].name() != name) ++i;
    return i;
  }

  template <std::size_t I, const auto& S>
  static bool fill_as(Matches& matches, Set& set, detail::ErrorSlot& error) {
    static_assert(std::is_same_v<typename detail::schema_t<S>::record_type,
                                 std::variant_alternative_t<I, variant_type>>,
                  "the table lists the records in the order of the set's alternatives");
    return detail::fill<S>(matches, set.value.template emplace<I>(), error);
  }

  template <std::size_t I, const auto& S>
  static void render_as(std::string& out, const Set& set) {
    render_record<S>(out, std::get<I>(set.value));
  }

  static constexpr auto fillers = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<bool (*)(Matches&, Set&, detail::ErrorSlot&), sizeof...(I)>{
        &fill_as<I, Records>...};
  }
  (std::index_sequence_for<decltype(Records)...>{});

  static constexpr auto renderers = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<void (*)(std::string&, const Set&), sizeof...(I)>{&render_as<I, Records>...};
  }
  (std::index_sequence_for<decltype(Records)...>{});
};

/// Parses `argv` into the record `Root` describes: match against its command, convert the
/// matches, and lay a conversion error out against a fresh declaration of the root. With
/// `env`, the arguments that fall back on environment variables read them (see `parse`).
template <const auto& Root>
Result<typename detail::schema_t<Root>::record_type> parse_record(
    std::span<const std::string_view> argv, const Environment& env = {}) {
  const Command root = declare<Root>();
  Result<Matches> matches = env.is_none() ? parse(root, argv) : parse(root, argv, env);
  if (!matches) return std::move(matches).error();
  auto record = convert<Root>(*matches);
  if (!record) {
    const std::string_view program =
        argv.empty() ? root.name() : program_name(argv[0], root.name());
    return std::move(record).error().at(declare<Root>(), std::string(program));
  }
  return record;
}

}  // namespace vesk::args::inline VESK_ABI
