#pragma once
// One argument of a command: a row of static text and settings.

#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

#include <vesk/args/detail/number.hpp>

namespace vesk::args {

/// How a value is read. `path` keeps its bytes unchanged; `text` must be valid UTF-8; a `flag`
/// takes no value: giving it sets it.
enum class ValueKind : std::uint8_t { text, path, u64, u32, flag };

/// What an occurrence does. It follows from the kind and the multiplicity, so a declaration
/// cannot contradict itself: a flag sets true, a list appends, anything else stores its value.
enum class Action : std::uint8_t { store, append, set_true };

/// An argument declaration. All texts are views into static storage: building a declaration
/// copies no characters. An argument without a long or short name is positional, numbered in
/// declaration order within its command.
class Arg {
  // Defined ahead of the setters: clang 14 cannot evaluate them at compile time otherwise.
  template <class T>
  constexpr Arg with(T Arg::*field, T value) const noexcept {
    Arg copy = *this;
    copy.*field = value;
    return copy;
  }

 public:
  constexpr explicit Arg(std::string_view id) noexcept : id_(id) {}

  /// Shown as `<VALUE_NAME>`; when unset, the allowed values joined by `|`, else the id in
  /// upper case.
  [[nodiscard]] constexpr Arg value_name(std::string_view v) const noexcept {
    return with(&Arg::value_name_, v);
  }
  [[nodiscard]] constexpr Arg required(bool on = true) const noexcept {
    return with(&Arg::required_, on);
  }
  [[nodiscard]] constexpr Arg kind(ValueKind k) const noexcept { return with(&Arg::kind_, k); }
  [[nodiscard]] constexpr Arg help(std::string_view h) const noexcept {
    return with(&Arg::help_, h);
  }
  /// The option's name without the leading `--`.
  [[nodiscard]] constexpr Arg long_name(std::string_view l) const noexcept {
    return with(&Arg::long_, l);
  }
  [[nodiscard]] constexpr Arg short_name(char s) const noexcept { return with(&Arg::short_, s); }
  /// Stands in the matches as if given, read by the argument's kind ("500" gives 500).
  [[nodiscard]] constexpr Arg default_value(std::string_view d) const noexcept {
    return with(&Arg::default_, d)
        .with(&Arg::has_default_, true)
        .with(&Arg::default_number_, detail::read_unsigned(d).value_or(0));
  }
  /// Refused together with the argument `id`, in whichever order they are given.
  [[nodiscard]] constexpr Arg conflicts_with(std::string_view id) const noexcept {
    return with(&Arg::conflict_, id);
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
    return with(&Arg::choices_, c);
  }
  /// The smallest number a `u64` or `u32` argument accepts (0 unless set).
  [[nodiscard]] constexpr Arg at_least(std::uint64_t n) const noexcept {
    return with(&Arg::min_, n);
  }

  constexpr std::string_view id() const noexcept { return id_; }
  constexpr std::string_view value_name() const noexcept { return value_name_; }
  constexpr bool is_required() const noexcept { return required_; }
  constexpr ValueKind kind() const noexcept { return kind_; }
  constexpr Action action() const noexcept {
    return kind_ == ValueKind::flag ? Action::set_true : multiple_ ? Action::append : Action::store;
  }
  constexpr std::string_view help() const noexcept { return help_; }
  constexpr std::string_view long_name() const noexcept { return long_; }
  constexpr char short_name() const noexcept { return short_; }
  constexpr bool has_default() const noexcept { return has_default_; }
  constexpr std::string_view default_value() const noexcept { return default_; }
  /// The default read as a number (0 when it is none), for the number kinds.
  constexpr std::uint64_t default_number() const noexcept { return default_number_; }
  constexpr std::string_view conflict() const noexcept { return conflict_; }
  constexpr bool is_multiple() const noexcept { return multiple_; }
  constexpr bool is_trailing() const noexcept { return trailing_; }
  constexpr std::span<const std::string_view> choices() const noexcept { return choices_; }
  constexpr std::uint64_t min() const noexcept { return min_; }
  constexpr std::uint64_t max() const noexcept {
    return kind_ == ValueKind::u32 ? std::numeric_limits<std::uint32_t>::max()
                                   : std::numeric_limits<std::uint64_t>::max();
  }

  constexpr bool is_positional() const noexcept { return long_.empty() && short_ == '\0'; }
  constexpr bool is_flag() const noexcept { return kind_ == ValueKind::flag; }
  constexpr bool is_number() const noexcept {
    return kind_ == ValueKind::u64 || kind_ == ValueKind::u32;
  }

 private:
  std::string_view id_;
  std::string_view value_name_;
  std::string_view help_;
  std::string_view long_;
  std::string_view default_;
  std::string_view conflict_;
  std::span<const std::string_view> choices_;
  std::uint64_t min_ = 0;
  std::uint64_t default_number_ = 0;
  ValueKind kind_ = ValueKind::text;
  char short_ = '\0';
  bool required_ = false;
  bool has_default_ = false;
  bool multiple_ = false;
  bool trailing_ = false;
};

}  // namespace vesk::args
