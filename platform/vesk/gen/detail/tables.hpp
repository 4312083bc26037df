#pragma once
// The tree flattened into the tables every completion script walks. A shell has arrays but no
// records, so each column becomes one array, and the three scripts read the same columns by
// the same rules.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <vesk/abi.hpp>
#include <vesk/gen/tree.hpp>

namespace vesk::gen::inline VESK_ABI::detail {

struct CompletionTables {
  /// One row per argument of every command, built-in options included. The rows of a command
  /// are contiguous and in declaration order, so positionals fill in row order.
  struct ArgRow {
    std::size_t node = 0;
    std::string long_name;   ///< without `--`; empty when none
    std::string short_name;  ///< one character; empty when none
    /// `f` a flag, `p` a path, `c` one of the allowed values, `v` any other value.
    char kind = 'v';
    bool multiple = false;
    bool trailing = false;
    std::string help;  ///< one line
  };
  /// One row per word that selects a subcommand: names, aliases, hidden commands.
  struct NameRow {
    std::size_t parent = 0;
    std::string name;
    std::size_t node = 0;
  };
  /// One row per subcommand offered: the visible ones, then `help`.
  struct OfferRow {
    std::size_t parent = 0;
    std::string name;
    std::string help;
  };
  struct ChoiceRow {
    std::size_t arg = 0;
    std::string value;
  };
  /// One row per argument and another refused together with it (`args::conflicts`), so each
  /// pair comes both ways and a script only asks whether `arg` was given.
  struct ConflictRow {
    std::size_t arg = 0;
    std::size_t other = 0;
  };

  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  std::vector<ArgRow> args;
  std::vector<NameRow> names;
  std::vector<OfferRow> offers;
  std::vector<ChoiceRow> choices;
  std::vector<ConflictRow> conflicts;
};

CompletionTables flatten(const Tree& tree);

enum class Shell { bash, zsh, fish };

/// The tables as global array assignments named `prefix` + `_arg_node` and so on. Row
/// references count from 0 in bash and from 1 in zsh and fish, whose arrays start there; a
/// missing reference is one less than the first row. Descriptions are left out for bash,
/// which shows none.
std::string table_columns(const CompletionTables& tables, std::string_view prefix, Shell shell);

/// A whole completion script: its heading, with `how` to load it, the tables, and `functions`
/// filled in by `fill_template`.
std::string script(const Tree& tree, Shell shell, std::string_view prefix, std::string_view how,
                   std::string_view functions);

/// `program` as a part of shell variable and function names: other characters become `_`.
std::string identifier(std::string_view program);

/// `text` quoted for the shell: nothing in it is expanded.
std::string quote(std::string_view text, Shell shell);

/// `text` with `@P@` replaced by `prefix` and `@PROG@` by `program`, quoted for the shell.
std::string fill_template(std::string_view text, std::string_view prefix, std::string_view program,
                          Shell shell);

/// `text` on one line, for descriptions: control characters become blanks.
std::string one_line(std::string_view text);

}  // namespace vesk::gen::inline VESK_ABI::detail
