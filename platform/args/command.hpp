#pragma once
// A command of the declarative tree: settings plus views over static tables of arguments,
// groups and subcommands. Assembling one is copying a few views; nothing is allocated.

#include <span>
#include <string_view>

#include "args/argument.hpp"
#include "args/group.hpp"

namespace vesk::args {

class Command {
  // Defined ahead of the setters: clang 14 cannot evaluate them at compile time otherwise.
  template <class T>
  constexpr Command with(T Command::*field, T value) const noexcept {
    Command copy = *this;
    copy.*field = value;
    return copy;
  }

 public:
  constexpr explicit Command(std::string_view name) noexcept : name_(name) {}

  [[nodiscard]] constexpr Command about(std::string_view t) const noexcept {
    return with(&Command::about_, t);
  }
  /// Shown instead of the about text in help; empty (the default) shows the about text.
  [[nodiscard]] constexpr Command long_about(std::string_view t) const noexcept {
    return with(&Command::long_about_, t);
  }
  /// Declaring a version adds `-V`/`--version` to this command (and to no other).
  [[nodiscard]] constexpr Command version(std::string_view v) const noexcept {
    return with(&Command::version_, v);
  }
  [[nodiscard]] constexpr Command args(std::span<const Arg> a) const noexcept {
    return with(&Command::args_, a);
  }
  [[nodiscard]] constexpr Command groups(std::span<const Group> g) const noexcept {
    return with(&Command::groups_, g);
  }
  [[nodiscard]] constexpr Command subcommands(std::span<const Command> s) const noexcept {
    return with(&Command::subcommands_, s);
  }
  /// Another name that selects this command; never shown in help.
  [[nodiscard]] constexpr Command alias(std::string_view a) const noexcept {
    return with(&Command::alias_, a);
  }
  /// Left out of its parent's help; parses like any other command.
  [[nodiscard]] constexpr Command hidden(bool on = true) const noexcept {
    return with(&Command::hidden_, on);
  }
  [[nodiscard]] constexpr Command subcommand_required(bool on = true) const noexcept {
    return with(&Command::subcommand_required_, on);
  }
  /// With nothing after the command, the parse ends with this command's help.
  [[nodiscard]] constexpr Command arg_required_else_help(bool on = true) const noexcept {
    return with(&Command::arg_required_else_help_, on);
  }

  constexpr std::string_view name() const noexcept { return name_; }
  constexpr std::string_view about() const noexcept { return about_; }
  constexpr std::string_view long_about() const noexcept { return long_about_; }
  constexpr std::string_view version() const noexcept { return version_; }
  constexpr std::span<const Arg> args() const noexcept { return args_; }
  constexpr std::span<const Group> groups() const noexcept { return groups_; }
  constexpr std::span<const Command> subcommands() const noexcept { return subcommands_; }
  constexpr std::string_view alias() const noexcept { return alias_; }
  constexpr bool is_hidden() const noexcept { return hidden_; }
  constexpr bool is_subcommand_required() const noexcept { return subcommand_required_; }
  constexpr bool is_arg_required_else_help() const noexcept { return arg_required_else_help_; }

  /// The argument with this id, or null.
  constexpr const Arg* find_arg(std::string_view id) const noexcept {
    for (const Arg& a : args_)
      if (a.id() == id) return &a;
    return nullptr;
  }
  /// The subcommand whose name or alias is `name`, or null.
  constexpr const Command* find_subcommand(std::string_view name) const noexcept {
    for (const Command& c : subcommands_)
      if (same(c.name(), name) || (!c.alias().empty() && same(c.alias(), name))) return &c;
    return nullptr;
  }

 private:
  // Names mostly differ in length or first letter: test those before the rest.
  static constexpr bool same(std::string_view a, std::string_view b) noexcept {
    return a.size() == b.size() && (a.empty() || (a[0] == b[0] && a == b));
  }

  std::string_view name_;
  std::string_view about_;
  std::string_view long_about_;
  std::string_view version_;
  std::string_view alias_;
  std::span<const Arg> args_;
  std::span<const Group> groups_;
  std::span<const Command> subcommands_;
  bool hidden_ = false;
  bool subcommand_required_ = false;
  bool arg_required_else_help_ = false;
};

}  // namespace vesk::args
