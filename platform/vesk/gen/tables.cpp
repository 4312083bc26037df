#include <vesk/gen/detail/tables.hpp>

#include <vesk/args/view.hpp>
#include <vesk/gen/detail/text.hpp>

namespace vesk::gen::inline VESK_ABI::detail {

namespace {

char kind_of(const args::Arg& arg) {
  if (arg.is_flag()) return 'f';
  if (!arg.choices().empty()) return 'c';
  if (arg.kind() == args::ValueKind::path) return 'p';
  return 'v';
}

// `name=(a b c)` (or `set -g name a b c`), wrapped so that no line grows past the margin.
class ArrayWriter {
 public:
  ArrayWriter(std::string& out, Shell shell) : out_(out), shell_(shell) {}

  void write(std::string_view name, const std::vector<std::string>& items) {
    std::string line;
    switch (shell_) {
      case Shell::bash:
        line = "declare -ga " + std::string(name) + "=(";
        break;
      case Shell::zsh:
        line = "typeset -ga " + std::string(name) + "=(";
        break;
      case Shell::fish:
        line = "set -g " + std::string(name);
        break;
    }
    bool first = true;
    for (const std::string& item : items) {
      const bool tight = shell_ != Shell::fish && first;
      if (line.size() + item.size() + 1 > kMargin && !first) {
        out_ += line;
        out_ += shell_ == Shell::fish ? " \\\n" : "\n";
        line = "  ";
      } else if (!tight) {
        line += ' ';
      }
      line += item;
      first = false;
    }
    if (shell_ != Shell::fish) line += ')';
    out_ += line;
    out_ += '\n';
  }

 private:
  static constexpr std::size_t kMargin = 100;
  std::string& out_;
  Shell shell_;
};

}  // namespace

CompletionTables flatten(const Tree& tree) {
  CompletionTables tables;
  for (std::size_t n = 0; n < tree.nodes.size(); ++n) {
    const Node& node = tree.nodes[n];
    const std::size_t first = tables.args.size();
    const args::Arguments arguments = node.arguments();
    for (const args::Arg& arg : arguments) {
      CompletionTables::ArgRow row;
      row.node = n;
      row.long_name = arg.long_name();
      if (arg.short_name() != '\0') row.short_name = std::string(1, arg.short_name());
      row.kind = kind_of(arg);
      row.multiple = arg.is_multiple();
      row.trailing = arg.is_trailing();
      row.help = one_line(summary(arg.help()));
      const std::size_t index = tables.args.size();
      for (std::string_view choice : arg.choices())
        tables.choices.push_back({index, std::string(choice)});
      tables.args.push_back(std::move(row));
    }
    // As the parser refuses them: whichever of the two declares the conflict.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
      for (const args::Arg* other : args::conflicts(node.command, arguments[i])) {
        std::size_t j = 0;
        while (&arguments[j] != other) ++j;
        tables.conflicts.push_back({first + i, first + j});
      }
    }
    for (std::size_t child : node.children) {
      const args::Command& sub = tree.nodes[child].command;
      tables.names.push_back({n, std::string(sub.name()), child});
      if (!sub.alias().empty()) tables.names.push_back({n, std::string(sub.alias()), child});
    }
    // As help lists them: below a hidden command that was typed, its visible subcommands.
    for (const args::Command& sub : args::shown_subcommands(node.command))
      tables.offers.push_back({n, std::string(sub.name()), one_line(summary(sub.about()))});
  }
  return tables;
}

std::string table_columns(const CompletionTables& tables, std::string_view prefix, Shell shell) {
  const std::size_t base = shell == Shell::bash ? 0 : 1;
  const bool descriptions = shell != Shell::bash;
  const std::string p(prefix);
  std::string out;
  ArrayWriter writer(out, shell);

  const auto number = [](std::size_t n) { return std::to_string(n); };
  const auto row_ref = [&](std::size_t row) {
    return row == CompletionTables::npos ? std::to_string(static_cast<long>(base) - 1)
                                         : std::to_string(row + base);
  };
  const auto text = [&](std::string_view s) { return quote(s, shell); };
  const auto flag = [](bool b) { return std::string(b ? "1" : "0"); };
  const auto column = [&](std::string_view name, const auto& rows, const auto& cell) {
    std::vector<std::string> items;
    items.reserve(rows.size());
    for (const auto& row : rows) items.push_back(cell(row));
    writer.write(p + std::string(name), items);
  };
  // Fish, which has no counting loop, walks these instead of starting `seq` for each loop.
  const auto row_numbers = [&](std::string_view name, std::size_t count) {
    if (shell != Shell::fish) return;
    std::vector<std::string> items;
    items.reserve(count);
    for (std::size_t row = 0; row < count; ++row) items.push_back(row_ref(row));
    writer.write(p + std::string(name), items);
  };

  out +=
      "# One row per argument of every command, built-in options included; a command's rows\n"
      "# are contiguous and in declaration order. Kind: f flag, p path, c allowed values, v\n"
      "# other value.\n";
  using Arg = CompletionTables::ArgRow;
  column("_arg_node", tables.args, [&](const Arg& r) { return number(r.node); });
  column("_arg_long", tables.args, [&](const Arg& r) { return text(r.long_name); });
  column("_arg_short", tables.args, [&](const Arg& r) { return text(r.short_name); });
  column("_arg_kind", tables.args, [&](const Arg& r) { return std::string(1, r.kind); });
  column("_arg_multiple", tables.args, [&](const Arg& r) { return flag(r.multiple); });
  column("_arg_trailing", tables.args, [&](const Arg& r) { return flag(r.trailing); });
  if (descriptions) column("_arg_help", tables.args, [&](const Arg& r) { return text(r.help); });
  row_numbers("_arg_row", tables.args.size());

  out += "# One row per word that selects a subcommand: names, aliases and hidden commands.\n";
  using Name = CompletionTables::NameRow;
  column("_name_parent", tables.names, [&](const Name& r) { return number(r.parent); });
  column("_name", tables.names, [&](const Name& r) { return text(r.name); });
  column("_name_node", tables.names, [&](const Name& r) { return number(r.node); });
  row_numbers("_name_row", tables.names.size());

  out += "# One row per subcommand offered: the visible ones and `help`.\n";
  using Offer = CompletionTables::OfferRow;
  column("_offer_parent", tables.offers, [&](const Offer& r) { return number(r.parent); });
  column("_offer", tables.offers, [&](const Offer& r) { return text(r.name); });
  if (descriptions)
    column("_offer_help", tables.offers, [&](const Offer& r) { return text(r.help); });
  row_numbers("_offer_row", tables.offers.size());

  out += "# One row per allowed value of an argument.\n";
  using Choice = CompletionTables::ChoiceRow;
  column("_choice_arg", tables.choices, [&](const Choice& r) { return row_ref(r.arg); });
  column("_choice", tables.choices, [&](const Choice& r) { return text(r.value); });
  row_numbers("_choice_row", tables.choices.size());

  out += "# One row per argument and another refused together with it: each pair both ways.\n";
  using Conflict = CompletionTables::ConflictRow;
  column("_conflict_arg", tables.conflicts, [&](const Conflict& r) { return row_ref(r.arg); });
  column("_conflict_other", tables.conflicts, [&](const Conflict& r) { return row_ref(r.other); });
  row_numbers("_conflict_row", tables.conflicts.size());
  return out;
}

std::string script(const Tree& tree, Shell shell, std::string_view prefix, std::string_view how,
                   std::string_view functions) {
  static constexpr std::string_view names[] = {"bash", "zsh", "fish"};
  // zsh's compinit reads the first line to know what the function completes.
  std::string out = shell == Shell::zsh ? "#compdef " + tree.program + "\n" : "";
  out += "# " + std::string(names[static_cast<int>(shell)]) + " completion for " + tree.program +
         ". Generated by vesk-gen from the command declarations: do not edit.\n# " +
         std::string(how) + "\n\n";
  out += table_columns(flatten(tree), prefix, shell);
  out += fill_template(functions, prefix, tree.program, shell);
  return out;
}

std::string identifier(std::string_view program) {
  std::string out(program);
  for (char& c : out) {
    const bool word =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!word) c = '_';
  }
  return out;
}

std::string quote(std::string_view text, Shell shell) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'')
      out += shell == Shell::fish ? "\\'" : "'\\''";
    else if (c == '\\' && shell == Shell::fish)
      out += "\\\\";
    else
      out += c;
  }
  out += '\'';
  return out;
}

std::string fill_template(std::string_view text, std::string_view prefix, std::string_view program,
                          Shell shell) {
  const std::string quoted = quote(program, shell);
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const std::size_t at = text.find('@');
    out += text.substr(0, at);
    if (at == std::string_view::npos) break;
    text.remove_prefix(at);
    if (text.starts_with("@P@")) {
      out += prefix;
      text.remove_prefix(3);
    } else if (text.starts_with("@PROG@")) {
      out += quoted;
      text.remove_prefix(6);
    } else {
      out += '@';
      text.remove_prefix(1);
    }
  }
  return out;
}

std::string one_line(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return out;
}

}  // namespace vesk::gen::inline VESK_ABI::detail
