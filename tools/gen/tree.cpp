#include "gen/tree.hpp"

#include "args/detail/display.hpp"

namespace vesk::gen {

namespace {

// The options the parser answers on its own, as help lists them.
constexpr args::Arg kHelp = args::Arg("help")
                                .long_name("help")
                                .short_name('h')
                                .kind(args::ValueKind::flag)
                                .help("Print help");
constexpr args::Arg kVersion = args::Arg("version")
                                   .long_name("version")
                                   .short_name('V')
                                   .kind(args::ValueKind::flag)
                                   .help("Print version");

void add(Tree& tree, const args::Command& command, std::size_t parent) {
  const std::size_t index = tree.nodes.size();
  Node node{.command = command, .parent = parent, .words = {}, .args = {}, .children = {}};
  if (index == 0) {
    node.words = {tree.program};
  } else {
    node.words = tree.nodes[parent].words;
    node.words.emplace_back(command.name());
    node.hidden = command.is_hidden() || tree.nodes[parent].hidden;
  }
  node.args.assign(command.args().begin(), command.args().end());
  node.args.push_back(kHelp);
  if (!command.version().empty()) node.args.push_back(kVersion);
  tree.nodes.push_back(std::move(node));
  if (index != 0) tree.nodes[parent].children.push_back(index);
  for (const args::Command& sub : command.subcommands()) add(tree, sub, index);
}

}  // namespace

std::string Node::path() const {
  std::string out;
  for (const std::string& word : words) {
    if (!out.empty()) out += ' ';
    out += word;
  }
  return out;
}

std::string Node::page_name() const {
  std::string out;
  for (const std::string& word : words) {
    if (!out.empty()) out += '-';
    out += word;
  }
  return out;
}

std::vector<std::size_t> Tree::shown_children(std::size_t node) const {
  std::vector<std::size_t> out;
  for (std::size_t child : nodes[node].children)
    if (!nodes[child].hidden) out.push_back(child);
  return out;
}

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

}  // namespace vesk::gen
