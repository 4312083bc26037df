#pragma once
// Shell completion scripts for a command tree. Each script holds the tree as tables and walks
// them over the words before the cursor the way the parser reads them: subcommands, aliases,
// options in both spellings (`--name=value` too), allowed values, paths, `--`, trailing lists,
// conflicts and the `help` subcommand. Words are compared as typed, never evaluated.

#include <string>

#include <vesk/abi.hpp>
#include <vesk/gen/tree.hpp>

namespace vesk::gen::inline VESK_ABI {

/// The bash completion script: registers `_PROGRAM` for the program with `complete -F`.
std::string bash_completion(const Tree& tree);

/// The zsh completion function `_PROGRAM`, for `fpath` (autoloaded by `compinit`) or for
/// `source` (then it registers itself with `compdef`).
std::string zsh_completion(const Tree& tree);

/// The fish completion script, for `vendor_completions.d` or `source`.
std::string fish_completion(const Tree& tree);

}  // namespace vesk::gen::inline VESK_ABI
