#pragma once
// What the generator writes for a command tree: completion scripts, manual pages and a
// Markdown reference.

#include <string>
#include <string_view>
#include <vector>

#include "gen/tree.hpp"

namespace vesk::gen {

/// The bash completion script: registers `_PROGRAM` for the program with `complete -F`.
std::string bash_completion(const Tree& tree);

/// The zsh completion function `_PROGRAM`, for `fpath` (autoloaded by `compinit`) or for
/// `source` (then it registers itself with `compdef`).
std::string zsh_completion(const Tree& tree);

/// The fish completion script, for `vendor_completions.d` or `source`.
std::string fish_completion(const Tree& tree);

/// What the pages say beyond the tree.
struct ManualInfo {
  std::string version;  ///< shown in the footer and the VERSION section
  std::string date;     ///< YYYY-MM-DD; empty: none
  struct Status {
    std::string code;
    std::string meaning;
  };
  std::vector<Status> exit_status;
};

struct Page {
  std::string file_name;  ///< "vesk-live-start.1"
  std::string text;
};

/// One page in section 1 per visible command, the root's first.
std::vector<Page> manual_pages(const Tree& tree, const ManualInfo& info);

/// A file of the tree as it installs: its path below the data folder (`share/`), and its text.
struct InstalledFile {
  std::string path;  ///< "bash-completion/completions/vesk"
  std::string text;
};

/// The completion scripts and the manual pages, where Debian's shells and man look for them
/// below the data folder: bash-completion/completions/PROGRAM, zsh/site-functions/_PROGRAM,
/// fish/vendor_completions.d/PROGRAM.fish and man/man1/PAGE.1.
std::vector<InstalledFile> installed_files(const Tree& tree, const ManualInfo& info);

/// A Markdown reference of every visible command, in depth-first order. `regenerate` is the
/// command that writes it, quoted in its preamble.
std::string markdown_reference(const Tree& tree, std::string_view regenerate);

}  // namespace vesk::gen
