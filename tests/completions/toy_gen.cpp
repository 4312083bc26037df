// Writes the completions, pages and reference of the toy tree (toy_tree.hpp) through the
// generators' library functions.
//
//   toy_gen OUTDIR    the layout vesk-gen writes, for the program `toy`, and toy.md

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include <vesk/gen/files.hpp>
#include <vesk/gen/reference.hpp>
#include <vesk/gen/tree.hpp>
#include "toy_tree.hpp"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: toy_gen OUTDIR\n", stderr);
    return 2;
  }
  const fs::path root = argv[1];
  const vesk::gen::Tree tree = vesk::gen::walk(toy::kToy, "toy");
  const vesk::gen::ManualInfo info{
      .version = "0.1", .date = "2000-01-01", .exit_status = {{"0", "Fine, \\ \"quoted\""}}};
  std::error_code error =
      vesk::gen::write_file(root / "toy.md", vesk::gen::markdown_reference(tree, "toy_gen"));
  if (!error) error = vesk::gen::write_files(root, vesk::gen::installed_files(tree, info));
  if (error) std::fprintf(stderr, "toy_gen: cannot write under %s\n", root.string().c_str());
  return error ? 1 : 0;
}
