// vesk-gen: the shell completions of `vesk` and `cli_parse`, generated from their command
// declarations so that they follow the grammar. The generators in gen/ work on any command
// tree; this file names the programs and their trees.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "args/record.hpp"
#include "args/validate.hpp"
#include "checks/options.hpp"
#include "cli/cli.hpp"
#include "gen/outputs.hpp"
#include "gen/tree.hpp"

namespace {

namespace fs = std::filesystem;

struct Options {
  fs::path outdir;
};

constexpr auto kOptions =
    vesk::args::record<Options>("vesk-gen")
        .about(
            "Writes the shell completions of vesk and cli_parse from their command "
            "declarations.")
        .fields(vesk::args::positional(&Options::outdir, "outdir")
                    .value_name("OUTDIR")
                    .help("Write the completion scripts under OUTDIR, laid out as they install: "
                          "bash-completion/completions/, zsh/site-functions/ and "
                          "fish/vendor_completions.d/"));

static_assert(vesk::args::validate<kOptions>());

std::vector<vesk::gen::Tree> trees() {
  std::vector<vesk::gen::Tree> out;
  out.push_back(vesk::gen::walk(vesk::cli::Cli::build_command(), "vesk"));
  out.push_back(vesk::gen::walk(vesk::checks::options_command(), "cli_parse"));
  return out;
}

// Writes `text` to `dir/name`, creating `dir`; false (with a message) when it cannot.
bool write(const fs::path& dir, const std::string& name, const std::string& text) {
  std::error_code error;
  fs::create_directories(dir, error);
  const fs::path file = dir / name;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!error && out) out << text;
  if (error || !out.flush()) {
    std::fprintf(stderr, "vesk-gen: cannot write %s%s%s\n", file.string().c_str(),
                 error ? ": " : "", error ? error.message().c_str() : "");
    return false;
  }
  return true;
}

bool write_all(const fs::path& root) {
  bool ok = true;
  for (const vesk::gen::Tree& tree : trees()) {
    ok &= write(root / "bash-completion" / "completions", tree.program,
                vesk::gen::bash_completion(tree));
    ok &=
        write(root / "zsh" / "site-functions", "_" + tree.program, vesk::gen::zsh_completion(tree));
    ok &= write(root / "fish" / "vendor_completions.d", tree.program + ".fish",
                vesk::gen::fish_completion(tree));
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv, argv + argc);
  auto options = vesk::args::parse_record<kOptions>(args);
  if (!options) {
    const auto& error = options.error();
    std::fputs(error.message().c_str(), error.is_informational() ? stdout : stderr);
    return error.exit_code();
  }
  return write_all(options->outdir) ? 0 : 1;
}
