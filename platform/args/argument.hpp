#pragma once
// One argument of a command: a row of static text and settings.

#include <cstdint>
#include <string_view>

namespace vesk::args {

/// How a value is read. `path` keeps its bytes unchanged; `text` must be valid UTF-8.
enum class ValueKind : std::uint8_t { text, path, u64, u32, flag };

/// What an occurrence does: store its one value, append its values, or set a flag to true.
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

  /// Shown as `<VALUE_NAME>`; when unset, the id in upper case is shown.
  [[nodiscard]] constexpr Arg value_name(std::string_view v) const noexcept {
    return with(&Arg::value_name_, v);
  }
  [[nodiscard]] constexpr Arg required(bool on = true) const noexcept {
    return with(&Arg::required_, on);
  }
  [[nodiscard]] constexpr Arg kind(ValueKind k) const noexcept { return with(&Arg::kind_, k); }
  [[nodiscard]] constexpr Arg action(Action a) const noexcept { return with(&Arg::action_, a); }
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
    return with(&Arg::default_, d).with(&Arg::has_default_, true);
  }
  /// Refused together with the argument `id`, in whichever order they are given.
  [[nodiscard]] constexpr Arg conflicts_with(std::string_view id) const noexcept {
    return with(&Arg::conflict_, id);
  }
  /// A positional that takes every further positional word, one value each.
  [[nodiscard]] constexpr Arg one_or_more(bool on = true) const noexcept {
    return with(&Arg::multiple_, on);
  }
  /// A positional list that, once it has its first value, takes every remaining element as a
  /// value, whatever it looks like. Implies `one_or_more`.
  [[nodiscard]] constexpr Arg trailing(bool on = true) const noexcept {
    return with(&Arg::trailing_, on).with(&Arg::multiple_, on || multiple_);
  }

  constexpr std::string_view id() const noexcept { return id_; }
  constexpr std::string_view value_name() const noexcept { return value_name_; }
  constexpr bool is_required() const noexcept { return required_; }
  constexpr ValueKind kind() const noexcept { return kind_; }
  constexpr Action action() const noexcept { return action_; }
  constexpr std::string_view help() const noexcept { return help_; }
  constexpr std::string_view long_name() const noexcept { return long_; }
  constexpr char short_name() const noexcept { return short_; }
  constexpr bool has_default() const noexcept { return has_default_; }
  constexpr std::string_view default_value() const noexcept { return default_; }
  constexpr std::string_view conflict() const noexcept { return conflict_; }
  constexpr bool is_multiple() const noexcept { return multiple_; }
  constexpr bool is_trailing() const noexcept { return trailing_; }

  constexpr bool is_positional() const noexcept { return long_.empty() && short_ == '\0'; }
  constexpr bool is_flag() const noexcept { return kind_ == ValueKind::flag; }

 private:
  std::string_view id_;
  std::string_view value_name_;
  std::string_view help_;
  std::string_view long_;
  std::string_view default_;
  std::string_view conflict_;
  ValueKind kind_ = ValueKind::text;
  Action action_ = Action::store;
  char short_ = '\0';
  bool required_ = false;
  bool has_default_ = false;
  bool multiple_ = false;
  bool trailing_ = false;
};

}  // namespace vesk::args
