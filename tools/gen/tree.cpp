/*
 * Flattens a command declaration into a list of nodes and derives from it the wording that
 * describes commands and arguments. walk starts the recursion in add, which links parents and
 * children by their index in nodes, with the root at 0. The other functions only read the finished
 * tree: explain joins an argument's help to what notes finds, and notes searches the node's other
 * arguments for conflicts. Node indices are not range-checked, so they must come from the same
 * tree.
 */
#include "gen/tree.hpp"

#include <vesk/args/detail/display.hpp>
#include <vesk/args/help.hpp>

namespace vesk::gen {

namespace {

// Appends a command, then its subcommands, depth first: a root with send and live, where live has
// start, gives root 0, send 1, live 2, start 3. An index of 0 marks the root, so nodes must be
// empty on the first call.
void add(Tree& tree, const args::Command& command, std::size_t parent) {
  const std::size_t index = tree.nodes.size();
  Node node{.command = command, .parent = parent, .words = {}, .args = {}, .children = {}};
  if (index == 0) {
    node.words = {tree.program};
  } else {
    node.words = tree.nodes[parent].words;
    node.words.emplace_back(command.name());
    // Hiding is inherited, so a command below a hidden one is hidden even if its own declaration
    // is not.
    node.hidden = command.is_hidden() || tree.nodes[parent].hidden;
  }
  node.args.assign(command.args().begin(), command.args().end());
  node.args.push_back(args::detail::help_option);
  if (!command.version().empty()) node.args.push_back(args::detail::version_option);
  // This push may move the nodes in memory, which is why the recursion passes indices and not
  // references to nodes.
  tree.nodes.push_back(std::move(node));
  // The root is added with parent 0, its own index; without this test it would become its own
  // child.
  if (index != 0) tree.nodes[parent].children.push_back(index);
  for (const args::Command& sub : command.subcommands()) add(tree, sub, index);
}

std::string join(const std::vector<std::string>& words, char separator) {
  std::string out;
  for (const std::string& word : words) {
    if (!out.empty()) out += separator;
    out += word;
  }
  return out;
}

}  // namespace

std::string Node::path() const {
  return join(words, ' ');
}

std::string Node::page_name() const {
  return join(words, '-');
}

std::vector<std::size_t> Tree::shown_children(std::size_t node) const {
  std::vector<std::size_t> out;
  for (std::size_t child : nodes[node].children)
    if (!nodes[child].hidden) out.push_back(child);
  return out;
}

// Gives a position in the node's args, built-in help and version options included, or npos when no
// id matches.
std::size_t Tree::find_arg(std::size_t node, std::string_view id) const noexcept {
  const auto& args = nodes[node].args;
  for (std::size_t i = 0; i < args.size(); ++i)
    if (args[i].id() == id) return i;
  return std::string_view::npos;
}

Tree walk(const args::Command& root, std::string_view program) {
  Tree tree{.program = std::string(program), .nodes = {}};
  add(tree, root, 0);
  return tree;
}

const args::Command& help_subcommand() noexcept {
  return args::detail::help_command;
}

// Takes the first sentence without its full stop: "Lists (e.g. all). Sorts." gives "Lists (e.g.
// all)", as the stop after "e.g" is at depth 1. Text with no such break is kept whole, less one
// final stop.
std::string summary(std::string_view text) {
  // A full stop inside brackets ends no sentence of the text itself.
  int depth = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')' && depth > 0) --depth;
    if (depth == 0 && text[i] == '.' && text[i + 1] == ' ') return std::string(text.substr(0, i));
  }
  if (text.ends_with('.')) text.remove_suffix(1);
  return std::string(text);
}

// Cuts the lead and one space from the rendered usage, leaving what follows the command path.
// Usage that does not begin with that lead keeps its text.
std::string usage_tail(const Node& node) {
  const std::string path = node.path();
  std::string usage = args::render_usage(node.command, path);
  const std::string lead = "Usage: " + path;
  if (usage.starts_with(lead)) usage.erase(0, lead.size());
  if (usage.starts_with(' ')) usage.erase(0, 1);
  return usage;
}

std::vector<std::string> notes(const Tree& tree, std::size_t node, const args::Arg& arg) {
  std::vector<std::string> out;
  if (arg.is_positional()) {
    out.emplace_back(arg.is_required() ? "Required." : "Optional.");
  } else if (arg.is_required()) {
    out.emplace_back("Required.");
  }
  if (!arg.choices().empty() || arg.is_number()) {
    std::string expected = args::detail::expected(arg);
    if (!arg.choices().empty()) expected = "one of " + expected;
    // Capitalises by the fixed ASCII distance between cases, so the text must begin with a
    // lowercase letter; "one of" does.
    expected[0] = static_cast<char>(expected[0] - 'a' + 'A');
    out.push_back(expected + ".");
  } else if (arg.kind() == args::ValueKind::path) {
    out.emplace_back("A path.");
  }
  if (arg.has_default() && !arg.is_flag())
    out.push_back("Default: " + std::string(arg.default_value()) + ".");
  if (arg.is_trailing())
    out.emplace_back("Once it has begun, takes every remaining word, options included.");
  else if (arg.is_multiple())
    out.emplace_back(arg.is_positional() ? "Takes any number of words." : "May be repeated.");
  // Conflicts are declared on one side and hold both ways.
  const Node& n = tree.nodes[node];
  for (const args::Arg& other : n.args) {
    // If a names b as its conflict, the first half matches while describing a and the second while
    // describing b, so both get the note.
    const bool refused = (!arg.conflict().empty() && other.id() == arg.conflict()) ||
                         (!other.conflict().empty() && other.conflict() == arg.id());
    if (refused && other.id() != arg.id())
      out.push_back("Not together with " + args::detail::display(other) + ".");
  }
  return out;
}

std::string explain(const Tree& tree, std::size_t node, const args::Arg& arg) {
  std::string out(arg.help());
  // Closes the help text as a sentence so that the notes can follow it; empty help gets no stop.
  if (!out.empty() && out.back() != '.' && out.back() != '!' && out.back() != '?') out += '.';
  for (const std::string& note : notes(tree, node, arg)) {
    if (!out.empty()) out += ' ';
    out += note;
  }
  return out;
}

std::string option_spec(const args::Arg& arg) {
  std::string spec;
  if (arg.short_name() != '\0') spec = std::string{'-', arg.short_name()};
  if (!arg.long_name().empty()) {
    if (!spec.empty()) spec += ", ";
    spec += "--";
    spec += arg.long_name();
  }
  if (!arg.is_flag()) spec += " <" + args::detail::value_name(arg) + ">";
  return spec;
}

}  // namespace vesk::gen
