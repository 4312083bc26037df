#pragma once
// A declared command tree as the generators see it: every command reachable from the root,
// numbered depth-first, each with the words that invoke it. Knows nothing of any one program:
// the caller names the program and its root.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <vesk/abi.hpp>
#include <vesk/args/command.hpp>
#include <vesk/args/view.hpp>

namespace vesk::gen::inline VESK_ABI {

struct Node {
  args::Command command;
  std::size_t parent = 0;             ///< the root is its own parent
  std::vector<std::string> words;     ///< how it is invoked: the program, then subcommand names
  std::vector<std::size_t> children;  ///< every subcommand, hidden ones too, in order
  /// Hidden itself or below a hidden command: parses, but no help, page or offer shows it.
  bool hidden = false;

  /// The arguments it answers to: the declared ones, then `-h/--help` and, with a version,
  /// `-V/--version`.
  args::Arguments arguments() const noexcept { return args::arguments(command); }
  /// Whether it gets the parser's `help` subcommand.
  bool has_help_subcommand() const noexcept { return args::offers_help_command(command); }
  /// "toy remote show".
  std::string path() const;
  /// "toy-remote-show": the name of its manual page.
  std::string page_name() const;
};

struct Tree {
  std::string program;
  std::vector<Node> nodes;  ///< depth-first; nodes[0] is the root

  const Node& root() const noexcept { return nodes.front(); }
  /// The visible children of `node`, in order: the subcommands its help lists but `help`.
  std::vector<std::size_t> shown_children(std::size_t node) const;
};

/// Walks the tree under `root`, which is invoked (and installed) as `program`.
Tree walk(const args::Command& root, std::string_view program);

}  // namespace vesk::gen::inline VESK_ABI
