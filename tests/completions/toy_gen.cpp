// Writes the completions, pages and reference of a toy command tree whose words are awkward
// for shells, roff and Markdown (quotes, backslashes, `$(...)`, blanks, colons, pipes, leading
// dots, characters beyond ASCII), and which has what the vesk grammar lacks: positional paths
// and allowed values, a visible command below a hidden one.
//
//   toy_gen OUTDIR    the layout vesk-gen writes, for the program `toy`, and toy.md

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include <vesk/args/argument.hpp>
#include <vesk/args/command.hpp>
#include <vesk/gen/files.hpp>
#include <vesk/gen/reference.hpp>
#include <vesk/gen/tree.hpp>

namespace {

namespace args = vesk::args;
namespace fs = std::filesystem;

constexpr std::string_view kModes[] = {"plain",       "it's",     "a:b", "$(touch injected)",
                                       "back\\slash", "two words"};
constexpr std::string_view kKinds[] = {"x", "y"};

constexpr args::Arg kFetchArgs[] = {
    args::Arg("source")
        .kind(args::ValueKind::path)
        .required()
        .help(".starts with a dot, has \"quotes\", 'single' ones and a back\\slash"),
    args::Arg("kind").choices(kKinds).help(
        "50% -- it's *stars* _under_ <angle> [brackets] | pipe `code | span` and a lone `"),
};

constexpr args::Command kSecretSubcommands[] = {
    args::Command("inner").about("Visible below a hidden command"),
};

constexpr args::Command kSubcommands[] = {
    args::Command("fetch").about("Fetch a thing. The second sentence").args(kFetchArgs),
    args::Command("secret").about("Never shown").hidden().subcommands(kSecretSubcommands),
};

constexpr args::Arg kRootArgs[] = {
    args::Arg("mode").long_name("mode").choices(kModes).help("How: naïve → fine"),
    args::Arg("out").long_name("out").kind(args::ValueKind::path).help("Where"),
    args::Arg("verbose").short_name('v').kind(args::ValueKind::flag).help("Say more"),
    args::Arg("tag").long_name("tag").multiple().help("Any number of tags"),
};

constexpr args::Command kToy = args::Command("toy")
                                   .about("A toy with awkward words")
                                   .version("0.1")
                                   .args(kRootArgs)
                                   .subcommands(kSubcommands);

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: toy_gen OUTDIR\n", stderr);
    return 2;
  }
  const fs::path root = argv[1];
  const vesk::gen::Tree tree = vesk::gen::walk(kToy, "toy");
  const vesk::gen::ManualInfo info{
      .version = "0.1", .date = "2000-01-01", .exit_status = {{"0", "Fine; \\ \"quoted\""}}};
  std::error_code error =
      vesk::gen::write_file(root / "toy.md", vesk::gen::markdown_reference(tree, "toy_gen"));
  if (!error) error = vesk::gen::write_files(root, vesk::gen::installed_files(tree, info));
  if (error) std::fprintf(stderr, "toy_gen: cannot write under %s\n", root.string().c_str());
  return error ? 1 : 0;
}
