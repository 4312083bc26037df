#pragma once
// What the generator writes for a command tree.

#include <string>

#include "gen/tree.hpp"

namespace vesk::gen {

/// The bash completion script: registers `_PROGRAM` for the program with `complete -F`.
std::string bash_completion(const Tree& tree);

/// The zsh completion function `_PROGRAM`, for `fpath` (autoloaded by `compinit`) or for
/// `source` (then it registers itself with `compdef`).
std::string zsh_completion(const Tree& tree);

/// The fish completion script, for `vendor_completions.d` or `source`.
std::string fish_completion(const Tree& tree);

}  // namespace vesk::gen
