#pragma once
// A command of the declarative tree: settings plus views over static tables of arguments,
// groups and subcommands. Assembling one is copying a few views; nothing is allocated.

#include <cstdint>
#include <span>
#include <string_view>

#include <vesk/abi.hpp>
#include <vesk/args/argument.hpp>
#include <vesk/args/group.hpp>

namespace vesk::args::inline VESK_ABI {

class Command;

/// One name of a subcommand (its own or its alias) in a search index: the name's digest and
/// the subcommand's position. An index lists every name, sorted by digest.
struct NameIndexEntry {
  std::uint32_t key = 0;
  std::uint32_t command = 0;
};

class Command {
  // Defined ahead of the setters: clang 14 cannot evaluate them at compile time otherwise.
  template <class T>
  constexpr Command with(T Command::*field, T value) const noexcept {
    Command copy = *this;
    copy.*field = value;
    return copy;
  }

 public:
  constexpr explicit Command(std::string_view name) noexcept : name_(name), name_key_(key(name)) {}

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
    Command copy = with(&Command::args_, a);
    copy.summary_ = {};
    for (std::size_t i = 0; i < a.size(); ++i) {
      const Arg& arg = a[i];
      const std::uint64_t bit = i < 64 ? std::uint64_t{1} << i : 0;
      copy.summary_.conflicts =
          copy.summary_.conflicts || !arg.conflicts().empty() || !arg.needs().empty();
      copy.summary_.environment = copy.summary_.environment || !arg.env().empty();
      copy.summary_.wide = copy.summary_.wide || i >= 64;
      if (arg.is_required()) copy.summary_.required |= bit;
      if (arg.is_flag() || arg.has_default()) copy.summary_.fallbacks |= bit;
    }
    return copy;
  }
  [[nodiscard]] constexpr Command groups(std::span<const Group> g) const noexcept {
    Command copy = with(&Command::groups_, g);
    copy.group_rules_ = false;
    for (const Group& group : g)
      copy.group_rules_ = copy.group_rules_ || !group.is_multiple() || group.is_required();
    return copy;
  }
  [[nodiscard]] constexpr Command subcommands(std::span<const Command> s) const noexcept {
    return with(&Command::subcommands_, s).with(&Command::index_, {});
  }
  /// The subcommands with an index of their names (see `name_index`), so that finding one
  /// takes a few comparisons, not one per name.
  [[nodiscard]] constexpr Command subcommands(
      std::span<const Command> s, std::span<const NameIndexEntry> index) const noexcept {
    return with(&Command::subcommands_, s).with(&Command::index_, index);
  }
  /// Another name that selects this command; never shown in help.
  [[nodiscard]] constexpr Command alias(std::string_view a) const noexcept {
    return with(&Command::alias_, a).with(&Command::alias_key_, a.empty() ? 0 : key(a));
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

  /// What the arguments call for once a command's words are read, so that a parse looks only
  /// where something is to do: whether any has a conflict or needs another; whether any falls
  /// back on an environment variable; which of the first 64 are required
  /// and which have a default or are flags (bit i: argument i); whether there are more than 64
  /// (which a parse then looks at one by one); whether a group has a rule.
  constexpr bool has_conflicts() const noexcept { return summary_.conflicts; }
  constexpr bool has_environment() const noexcept { return summary_.environment; }
  constexpr std::uint64_t required_args() const noexcept { return summary_.required; }
  constexpr std::uint64_t fallback_args() const noexcept { return summary_.fallbacks; }
  constexpr bool has_many_args() const noexcept { return summary_.wide; }
  constexpr bool has_group_rules() const noexcept { return group_rules_; }
  constexpr bool is_arg_required_else_help() const noexcept { return arg_required_else_help_; }

  /// The argument with this id, or null.
  constexpr const Arg* find_arg(std::string_view id) const noexcept {
    for (const Arg& a : args_)
      if (a.id() == id) return &a;
    return nullptr;
  }
  /// The subcommand whose name or alias is `name`, or null.
  constexpr const Command* find_subcommand(std::string_view name) const noexcept {
    const std::uint32_t k = key(name);
    if (index_.empty()) {
      for (const Command& c : subcommands_) {
        if (c.name_key_ == k && c.name_ == name) return &c;
        if (c.alias_key_ == k && c.alias_ == name) return &c;
      }
      return nullptr;
    }
    std::size_t low = 0;
    std::size_t high = index_.size();
    while (low < high) {
      const std::size_t middle = (low + high) / 2;
      if (index_[middle].key < k) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    for (; low < index_.size() && index_[low].key == k; ++low) {
      const Command& c = subcommands_[index_[low].command];
      if (c.name_ == name || (!c.alias_.empty() && c.alias_ == name)) return &c;
    }
    return nullptr;
  }

  /// The number of names of `subs` (their own and their aliases): the size of their index.
  static constexpr std::size_t name_count(std::span<const Command> subs) noexcept {
    std::size_t n = subs.size();
    for (const Command& c : subs) n += c.alias_.empty() ? 0 : 1;
    return n;
  }
  /// Writes the index of the names of `subs` into `out` (`name_count(subs)` entries).
  static constexpr void name_index(std::span<const Command> subs,
                                   std::span<NameIndexEntry> out) noexcept {
    std::size_t n = 0;
    for (std::size_t i = 0; i < subs.size(); ++i) {
      out[n++] = {subs[i].name_key_, static_cast<std::uint32_t>(i)};
      if (!subs[i].alias_.empty()) out[n++] = {subs[i].alias_key_, static_cast<std::uint32_t>(i)};
    }
    for (std::size_t i = 1; i < n; ++i)
      for (std::size_t j = i; j > 0 && out[j].key < out[j - 1].key; --j) {
        const NameIndexEntry swapped = out[j];
        out[j] = out[j - 1];
        out[j - 1] = swapped;
      }
  }

 private:
  // A digest of a name that tells most names apart at the cost of one comparison: its length
  // and its first, second and last letters. Never 0, which stands for no alias.
  static constexpr std::uint32_t key(std::string_view name) noexcept {
    const auto at = [&](std::size_t i) {
      return i < name.size() ? static_cast<std::uint32_t>(static_cast<unsigned char>(name[i])) : 0U;
    };
    const std::uint32_t last = name.empty() ? 0U : at(name.size() - 1);
    return (static_cast<std::uint32_t>(name.size() & 0x7f) << 24 | at(0) << 16 | at(1) << 8 |
            last) |
           0x80000000U;
  }

  std::string_view name_;
  std::uint32_t name_key_ = 0;
  std::uint32_t alias_key_ = 0;
  std::string_view about_;
  std::string_view long_about_;
  std::string_view version_;
  std::string_view alias_;
  std::span<const Arg> args_;
  std::span<const Group> groups_;
  std::span<const Command> subcommands_;
  std::span<const NameIndexEntry> index_;
  struct Summary {
    std::uint64_t required = 0;
    std::uint64_t fallbacks = 0;
    bool conflicts = false;
    bool environment = false;
    bool wide = false;
  };

  bool hidden_ = false;
  bool subcommand_required_ = false;
  Summary summary_;
  bool group_rules_ = false;
  bool arg_required_else_help_ = false;
};

}  // namespace vesk::args::inline VESK_ABI
