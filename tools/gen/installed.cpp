// Where each generated file installs: the one place that lays them out.

#include <string>
#include <utility>
#include <vector>

#include "gen/outputs.hpp"

namespace vesk::gen {

std::vector<InstalledFile> installed_files(const Tree& tree, const ManualInfo& info) {
  std::vector<InstalledFile> files;
  files.push_back({"bash-completion/completions/" + tree.program, bash_completion(tree)});
  files.push_back({"zsh/site-functions/_" + tree.program, zsh_completion(tree)});
  files.push_back({"fish/vendor_completions.d/" + tree.program + ".fish", fish_completion(tree)});
  for (Page& page : manual_pages(tree, info))
    files.push_back({"man/man1/" + page.file_name, std::move(page.text)});
  return files;
}

}  // namespace vesk::gen
