#pragma once
// The public view of a declared command: what help, suggestions and the generators read. It
// adds to the declaration what the parser gives every command (see builtins.hpp) and nothing
// else, so a program's own documents agree with its help:
//
//   for (const args::Arg& arg : args::arguments(command)) ...        // declared, then built-in
//   for (const args::Command& sub : args::shown_subcommands(command)) // visible, then `help`
//   args::usage(command).text()                                      // `[OPTIONS] <NAME>
//   [COMMAND]`

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <vesk/abi.hpp>
#include <vesk/args/argument.hpp>
#include <vesk/args/builtins.hpp>
#include <vesk/args/command.hpp>
#include <vesk/args/detail/view_iterator.hpp>

namespace vesk::args::inline VESK_ABI {

/// The arguments a command answers to, in the order help lists them: the declared ones, then
/// `-h/--help`, then `-V/--version` where a version is declared. A view: nothing is copied.
class Arguments {
 public:
  using iterator = detail::ViewIterator<Arguments, Arg>;

  constexpr explicit Arguments(const Command& command) noexcept
      : declared_(command.args()), version_(!command.version().empty()) {}

  constexpr std::size_t size() const noexcept { return declared_.size() + (version_ ? 2 : 1); }
  constexpr const Arg& operator[](std::size_t i) const noexcept { return at(i); }
  /// The declared ones alone.
  constexpr std::span<const Arg> declared() const noexcept { return declared_; }

  constexpr iterator begin() const noexcept { return {*this, 0}; }
  constexpr iterator end() const noexcept { return {*this, size()}; }

 private:
  friend iterator;
  constexpr Arguments() noexcept = default;

  // The declared ones, then help, then version.
  constexpr const Arg& at(std::size_t i) const noexcept {
    if (i < declared_.size()) return declared_[i];
    return i == declared_.size() ? help_option : version_option;
  }
  static constexpr std::size_t after(std::size_t i) noexcept { return i + 1; }

  std::span<const Arg> declared_;
  bool version_ = false;
};

/// The arguments `command` answers to (see `Arguments`).
constexpr Arguments arguments(const Command& command) noexcept {
  return Arguments(command);
}

/// The subcommands help lists and suggestions offer: the ones not hidden, in declaration order,
/// then `help` where the command gets it. Aliases are never shown. A view: nothing is copied.
class ShownSubcommands {
 public:
  using iterator = detail::ViewIterator<ShownSubcommands, Command>;

  explicit ShownSubcommands(const Command& command) noexcept
      : subs_(command.subcommands()), help_(offers_help_command(command)) {}

  iterator begin() const noexcept { return {*this, shown_from(0)}; }
  iterator end() const noexcept { return {*this, subs_.size() + (help_ ? 1 : 0)}; }
  bool empty() const noexcept { return begin() == end(); }

 private:
  friend iterator;
  ShownSubcommands() noexcept = default;

  const Command& at(std::size_t i) const noexcept {
    return i < subs_.size() ? subs_[i] : help_command;
  }
  std::size_t after(std::size_t i) const noexcept { return shown_from(i + 1); }
  // The first position from `i` on that is not a hidden command.
  std::size_t shown_from(std::size_t i) const noexcept {
    while (i < subs_.size() && subs_[i].is_hidden()) ++i;
    return i;
  }

  std::span<const Command> subs_;
  bool help_ = false;
};

/// The subcommands of `command` that help lists (see `ShownSubcommands`).
inline ShownSubcommands shown_subcommands(const Command& command) noexcept {
  return ShownSubcommands(command);
}

/// The text that describes `command` on its own help and page: the long about when there is
/// one, else the about text.
constexpr std::string_view full_about(const Command& command) noexcept {
  return command.long_about().empty() ? command.about() : command.long_about();
}

/// One placeholder of a usage line: what follows the command's path, item by item.
struct UsageItem {
  enum class Kind : unsigned char {
    options,     ///< `[OPTIONS]`: the command has named arguments
    positional,  ///< `<NAME>`, `[NAME]` or `[NAME]...`
    subcommand,  ///< `<COMMAND>` when one is required, else `[COMMAND]`
  };
  Kind kind = Kind::options;
  std::string open;          ///< `<` or `[`
  std::string name;          ///< `OPTIONS`, the positional's value name, `COMMAND`
  std::string close;         ///< `>`, `]` or `]...`
  const Arg* arg = nullptr;  ///< the positional, for `Kind::positional`

  /// `open`, `name` and `close` together: `[FROM]...`.
  std::string text() const { return open + name + close; }
};

/// What follows a command's path in its usage line, as help shows it.
struct Usage {
  std::vector<UsageItem> items;

  /// The items joined by blanks: `[OPTIONS] <TARGET> [COMMAND]`; empty when there are none.
  std::string text() const;
};

/// The usage of `command` after its path.
Usage usage(const Command& command);

/// The arguments of `command` that are refused together with `arg`, whichever of the two
/// declares the conflict, in declaration order.
std::vector<const Arg*> conflicts(const Command& command, const Arg& arg);

}  // namespace vesk::args::inline VESK_ABI
