/*
 * Flattens a command tree into one vector whose nodes refer to each other by index. walk sets the
 * program name and add fills the vector recursively, storing a node before its subcommands,
 * because their words and hidden state build on those of the parent.
 */
#include <vesk/gen/tree.hpp>

namespace vesk::gen::inline VESK_ABI {

namespace {

void add(Tree& tree, const args::Command& command, std::size_t parent) {
  const std::size_t index = tree.nodes.size();
  Node node{.command = command, .parent = parent, .words = {}, .children = {}};
  if (index == 0) {
    node.words = {tree.program};
  } else {
    node.words = tree.nodes[parent].words;
    node.words.emplace_back(command.name());
    node.hidden = command.is_hidden() || tree.nodes[parent].hidden;
  }
  tree.nodes.push_back(std::move(node));
  if (index != 0) tree.nodes[parent].children.push_back(index);
  // Nodes are reached by index because a push_back further down may move them and leave a
  // reference dangling. A root with `remote` (holding `show`) and `status` gives 0 root, 1 remote,
  // 2 show, 3 status, and the root's children are 1 and 3.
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

Tree walk(const args::Command& root, std::string_view program) {
  Tree tree{.program = std::string(program), .nodes = {}};
  add(tree, root, 0);
  return tree;
}

}  // namespace vesk::gen::inline VESK_ABI
