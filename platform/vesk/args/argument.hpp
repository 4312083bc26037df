#pragma once
// One argument of a command: a row of static text and settings.

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include <vesk/abi.hpp>
#include <vesk/args/declaration_error.hpp>
#include <vesk/args/detail/reader.hpp>
#include <vesk/args/value.hpp>

namespace vesk::args::inline VESK_ABI {

/// What an occurrence does. It follows from the kind and the multiplicity, so a declaration
/// cannot contradict itself: a flag sets true, a list appends, anything else stores its value.
enum class Action : std::uint8_t { store, append, set_true };

/// An argument declaration. All texts are views into static storage: building a declaration
/// copies no characters. An argument without a long or short name is positional, numbered in
/// declaration order within its command.
///
/// Its values are read by their type's `ValueType` (text unless `value<T>()` or `kind` says
/// otherwise), under the rules the declaration adds: the allowed names, a range, a check. A
/// default is read by the same reader as it is declared: one that does not read makes a
/// declaration built while compiling a compile error (`declaration_error`).
class Arg {
  // Defined ahead of the setters: clang 14 cannot evaluate them at compile time otherwise.
  template <class T>
  constexpr Arg with(T Arg::*field, T value) const noexcept {
    Arg copy = *this;
    copy.*field = value;
    return copy;
  }

  // Reads the default again after a change to what reads it.
  constexpr Arg reread() const noexcept {
    Arg copy = *this;
    if (!has_default_ || is_flag()) return copy;
    RawValue raw{default_};
    copy.default_reads_ = static_cast<bool>(reader_->read(rules_, default_, raw));
    copy.default_number_ = raw.number;
    if (!copy.default_reads_) declaration_error::default_value_does_not_read();
    return copy;
  }

  // Adds `ids` to the conflicts (at the front of the relations) or the needs (at the back).
  constexpr Arg relate(bool conflict, std::initializer_list<std::string_view> ids) const noexcept {
    Arg copy = *this;
    for (std::string_view id : ids) {
      if (copy.conflicts_ + copy.needs_ == kMaxRelations) {
        declaration_error::too_many_relations();
        break;
      }
      if (conflict)
        copy.relations_[copy.conflicts_++] = id;
      else
        copy.relations_[kMaxRelations - ++copy.needs_] = id;
    }
    return copy;
  }

 public:
  /// The most ids one argument's conflicts and needs name together.
  static constexpr std::size_t kMaxRelations = 8;

  constexpr explicit Arg(std::string_view id) noexcept : id_(id) {}

  /// Shown as `<VALUE_NAME>`; when unset, the allowed values joined by `|`, else the id in
  /// upper case.
  [[nodiscard]] constexpr Arg value_name(std::string_view v) const noexcept {
    return with(&Arg::value_name_, v);
  }
  /// Must be given (or come from its environment variable). A list: at least one value.
  [[nodiscard]] constexpr Arg required(bool on = true) const noexcept {
    return with(&Arg::required_, on);
  }
  /// Values read as `T` (see `ValueType`); an enum with `choices_of` also takes its names.
  template <class T>
  [[nodiscard]] constexpr Arg value() const noexcept {
    if constexpr (Value<T>) {
      Arg copy = with(&Arg::reader_, detail::reader_of<T>());
      if constexpr (ChoiceEnum<T>) copy.rules_.choices = ValueType<T>::choices;
      return copy.reread();
    } else {
      static_assert(Value<T>,
                    "vesk::args: no value type reads this type: specialise "
                    "vesk::args::ValueType<T> with `static constexpr Parsed<T> "
                    "parse(std::string_view)` (see <vesk/args/value.hpp>)");
      return *this;
    }
  }
  /// Values read as the kind's own type: `std::string`, `std::filesystem::path`,
  /// `std::uint64_t`, `std::uint32_t`, `bool` (a flag), `std::int64_t` (`integer`) or `double`
  /// (`real`).
  [[nodiscard]] constexpr Arg kind(ValueKind k) const noexcept {
    switch (k) {
      case ValueKind::text:
        return value<std::string>();
      case ValueKind::path:
        return value<std::filesystem::path>();
      case ValueKind::u64:
        return value<std::uint64_t>();
      case ValueKind::u32:
        return value<std::uint32_t>();
      case ValueKind::flag:
        return value<bool>();
      case ValueKind::integer:
        return value<std::int64_t>();
      case ValueKind::real:
        return value<double>();
    }
    return *this;
  }
  [[nodiscard]] constexpr Arg help(std::string_view h) const noexcept {
    return with(&Arg::help_, h);
  }
  /// The option's name without the leading `--`.
  [[nodiscard]] constexpr Arg long_name(std::string_view l) const noexcept {
    return with(&Arg::long_, l);
  }
  [[nodiscard]] constexpr Arg short_name(char s) const noexcept { return with(&Arg::short_, s); }
  /// Stands in the matches as if given, read as a given value is ("500" gives 500). Help shows
  /// it as written.
  [[nodiscard]] constexpr Arg default_value(std::string_view d) const noexcept {
    return with(&Arg::default_, d).with(&Arg::has_default_, true).reread();
  }
  /// Refused together with each argument named, in whichever order they are given. Calls add
  /// up: `conflicts_with("a").conflicts_with("b")` is `conflicts_with("a", "b")`.
  [[nodiscard]] constexpr Arg conflicts_with(
      std::string_view id, std::convertible_to<std::string_view> auto... more) const noexcept {
    return relate(true, {id, std::string_view(more)...});
  }
  /// Given, it needs each argument named to be given too. Calls add up.
  [[nodiscard]] constexpr Arg needs(
      std::string_view id, std::convertible_to<std::string_view> auto... more) const noexcept {
    return relate(false, {id, std::string_view(more)...});
  }
  /// Not given, it takes its value from the environment variable `name`, when the parse is
  /// given an environment and the variable is set and not empty.
  [[nodiscard]] constexpr Arg env(std::string_view name) const noexcept {
    return with(&Arg::env_, name);
  }
  /// A list: an option may be given again and appends each value; a positional takes every
  /// further positional word, one value each.
  [[nodiscard]] constexpr Arg multiple(bool on = true) const noexcept {
    return with(&Arg::multiple_, on);
  }
  /// A positional list that, once it has its first value, takes every remaining element as a
  /// value, whatever it looks like. Implies `multiple`.
  [[nodiscard]] constexpr Arg trailing(bool on = true) const noexcept {
    return with(&Arg::trailing_, on).with(&Arg::multiple_, on || multiple_);
  }
  /// The only values accepted, as typed. Validation, the error, the placeholder in help and
  /// completions all come from this list.
  [[nodiscard]] constexpr Arg choices(std::span<const std::string_view> c) const noexcept {
    Arg copy = *this;
    copy.rules_.choices = c;
    return copy.reread();
  }
  /// The smallest value accepted: a number (for the integer and floating-point types) or a
  /// duration (for durations).
  template <class V>
  [[nodiscard]] constexpr Arg at_least(const V& low) const noexcept {
    Arg copy = *this;
    copy.rules_.low = detail::Bound::of(low);
    return copy.reread();
  }
  /// The largest value accepted.
  template <class V>
  [[nodiscard]] constexpr Arg at_most(const V& high) const noexcept {
    Arg copy = *this;
    copy.rules_.high = detail::Bound::of(high);
    return copy.reread();
  }
  /// The values from `low` to `high`, both included.
  template <class V>
  [[nodiscard]] constexpr Arg between(const V& low, const V& high) const noexcept {
    Arg copy = *this;
    copy.rules_.low = detail::Bound::of(low);
    copy.rules_.high = detail::Bound::of(high);
    return copy.reread();
  }
  /// Accepts only the values for which `F` (a function or a lambda without captures, taking a
  /// value) is true; the error says a value must be `reason` ("expected an even number").
  /// One per argument.
  template <auto F, class V = typename detail::ParameterOf<decltype(F)>::type>
  [[nodiscard]] constexpr Arg check(std::string_view reason) const noexcept {
    Arg copy = *this;
    if (copy.rules_.check.present) declaration_error::second_check_on_an_argument();
    copy.rules_.check = {&detail::satisfies<V, F>, reason, detail::reader_of<V>(), true};
    return copy.reread();
  }

  constexpr std::string_view id() const noexcept { return id_; }
  constexpr std::string_view value_name() const noexcept { return value_name_; }
  constexpr bool is_required() const noexcept { return required_; }
  constexpr ValueKind kind() const noexcept { return reader_->kind; }
  constexpr Action action() const noexcept {
    return is_flag() ? Action::set_true : multiple_ ? Action::append : Action::store;
  }
  constexpr std::string_view help() const noexcept { return help_; }
  constexpr std::string_view long_name() const noexcept { return long_; }
  constexpr char short_name() const noexcept { return short_; }
  constexpr bool has_default() const noexcept { return has_default_; }
  constexpr std::string_view default_value() const noexcept { return default_; }
  /// Whether the default reads (always, for a declaration built while compiling).
  constexpr bool default_reads() const noexcept { return default_reads_; }
  /// The default as read: its number (see `RawValue`).
  constexpr std::uint64_t default_number() const noexcept { return default_number_; }
  /// The ids of the arguments it conflicts with, and of those it needs: views into the
  /// argument itself.
  constexpr std::span<const std::string_view> conflicts() const noexcept {
    return {relations_, conflicts_};
  }
  constexpr std::span<const std::string_view> needs() const noexcept {
    return {relations_ + (kMaxRelations - needs_), needs_};
  }
  /// The first of `conflicts()`; empty when there is none.
  constexpr std::string_view conflict() const noexcept {
    return conflicts_ == 0 ? std::string_view{} : relations_[0];
  }
  /// The environment variable it falls back on; empty when none.
  constexpr std::string_view env() const noexcept { return env_; }
  constexpr bool is_multiple() const noexcept { return multiple_; }
  constexpr bool is_trailing() const noexcept { return trailing_; }
  constexpr std::span<const std::string_view> choices() const noexcept { return rules_.choices; }
  /// For the unsigned kinds (`u64`, `u32`): the smallest and largest values accepted.
  constexpr std::uint64_t min() const noexcept {
    const detail::Bound& low = rules_.low;
    return low.kind == detail::Bound::Kind::whole && !low.negative ? low.magnitude : 0;
  }
  constexpr std::uint64_t max() const noexcept {
    const std::uint64_t type_max = kind() == ValueKind::u32
                                       ? std::numeric_limits<std::uint32_t>::max()
                                       : std::numeric_limits<std::uint64_t>::max();
    const detail::Bound& high = rules_.high;
    if (high.kind != detail::Bound::Kind::whole) return type_max;
    return high.negative ? 0 : std::min(type_max, high.magnitude);
  }
  /// How values are read, and what the declaration adds to their type.
  constexpr const detail::Reader& reader() const noexcept { return *reader_; }
  constexpr const detail::Rules& rules() const noexcept { return rules_; }

  constexpr bool is_positional() const noexcept { return long_.empty() && short_ == '\0'; }
  constexpr bool is_flag() const noexcept { return reader_->kind == ValueKind::flag; }
  constexpr bool is_number() const noexcept {
    const ValueKind k = kind();
    return k == ValueKind::u64 || k == ValueKind::u32 || k == ValueKind::integer ||
           k == ValueKind::real;
  }

 private:
  std::string_view id_;
  std::string_view value_name_;
  std::string_view help_;
  std::string_view long_;
  std::string_view default_;
  std::string_view env_;
  std::string_view relations_[kMaxRelations] = {};
  detail::Rules rules_;
  const detail::Reader* reader_ = detail::reader_of<std::string>();
  std::uint64_t default_number_ = 0;
  char short_ = '\0';
  std::uint8_t conflicts_ = 0;
  std::uint8_t needs_ = 0;
  bool required_ = false;
  bool has_default_ = false;
  bool default_reads_ = true;
  bool multiple_ = false;
  bool trailing_ = false;
};

}  // namespace vesk::args::inline VESK_ABI
