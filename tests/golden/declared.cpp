// Prints every command the `vesk` grammar declares, read from the built declaration, so that
// account.py can hold the hand-kept grammar.py against it. One line per command, depth-first in
// declaration order, the root left out:
//
//   PATH <TAB> ALIAS <TAB> hidden|shown      e.g. "live start\t\tshown", "send\tdeliver\tshown"

#include <cstddef>
#include <cstdio>
#include <string>

#include <vesk/cli/cli.hpp>
#include <vesk/gen/tree.hpp>

int main() {
  const auto tree = vesk::gen::walk(vesk::cli::Cli::build_command(), "vesk");
  std::string out;
  for (std::size_t i = 1; i < tree.nodes.size(); ++i) {
    const auto& node = tree.nodes[i];
    // The words after the program: "live start".
    for (std::size_t w = 1; w < node.words.size(); ++w) {
      if (w > 1) out += ' ';
      out += node.words[w];
    }
    out += '\t';
    out += node.command.alias();
    out += node.command.is_hidden() ? "\thidden\n" : "\tshown\n";
  }
  // A short or failed write must not pass for an empty grammar.
  return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() && std::fflush(stdout) == 0
             ? 0
             : 1;
}
