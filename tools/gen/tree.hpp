#pragma once
// A declared command tree as the generators see it: every command reachable from the root,
// numbered depth-first, each with the arguments the parser gives it. Knows nothing of any one
// program: the caller names the program and the tree.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <vesk/args/argument.hpp>
#include <vesk/args/command.hpp>
#include <vesk/args/detail/display.hpp>

namespace vesk::gen {

struct Node {
  args::Command command;
  std::size_t parent = 0;          ///< the root is its own parent
  std::vector<std::string> words;  ///< how it is invoked: the program, then subcommand names
  /// The declared arguments, then `-h/--help` and, with a version, `-V/--version`.
  std::vector<args::Arg> args;
  std::vector<std::size_t> children;  ///< every subcommand, hidden ones too, in order
  /// Hidden itself or below a hidden command: parses, but no help, page or offer shows it.
  bool hidden = false;

  /// The parser adds a `help` subcommand to every command with subcommands, none named `help`.
  bool has_help_subcommand() const noexcept { return args::detail::offers_help_command(command); }
  /// "vesk live start".
  std::string path() const;
  /// "vesk-live-start": the name of its manual page.
  std::string page_name() const;
};

struct Tree {
  std::string program;
  std::vector<Node> nodes;  ///< depth-first; nodes[0] is the root

  const Node& root() const noexcept { return nodes.front(); }
  /// The subcommands listed in help and offered: the visible children, in order.
  std::vector<std::size_t> shown_children(std::size_t node) const;
  /// Index of the argument with this id in `nodes[node].args`, or npos.
  std::size_t find_arg(std::size_t node, std::string_view id) const noexcept;
};

/// Walks the tree under `root`, which is invoked as `program`.
Tree walk(const args::Command& root, std::string_view program);

/// The `help` subcommand's declaration, for listing it beside the declared subcommands.
const args::Command& help_subcommand() noexcept;

/// The first sentence of `text`, for one-line descriptions: up to the first ". " outside
/// brackets, without its full stop.
std::string summary(std::string_view text);

/// What follows the invocation words in the usage line: `[OPTIONS] <ID> [COMMAND]`.
std::string usage_tail(const Node& node);

/// What help leaves to the reader about an argument, as sentences: whether it must be given,
/// what its values must be, its default, whether it repeats, what it is refused with.
std::vector<std::string> notes(const Tree& tree, std::size_t node, const args::Arg& arg);

/// The argument's help text followed by its notes: one paragraph.
std::string explain(const Tree& tree, std::size_t node, const args::Arg& arg);

/// How an option is written in help: `-m, --message <MESSAGE>` or `--all`.
std::string option_spec(const args::Arg& arg);

}  // namespace vesk::gen
