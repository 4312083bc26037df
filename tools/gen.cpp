// vesk-gen: the shell completions, manual pages and command reference of `vesk` and
// `cli_parse`, generated from their command declarations so that they follow the grammar.
// The generators in gen/ work on any command tree; this file names the programs, their trees
// and what their pages say beyond the tree.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <vesk/args/record.hpp>
#include <vesk/args/validate.hpp>
#include <vesk/checks/options.hpp>
#include <vesk/checks/runner.hpp>
#include <vesk/cli/cli.hpp>
#include "gen/outputs.hpp"
#include "gen/tree.hpp"
#include "output.hpp"

namespace {

namespace fs = std::filesystem;

struct Options {
  std::optional<fs::path> outdir;
  bool reference = false;
  std::optional<std::string> date;
};

constexpr auto kOptions =
    vesk::args::record<Options>("vesk-gen")
        .about(
            "Writes the shell completions and manual pages of vesk and cli_parse, and the "
            "command reference of vesk, from their command declarations.")
        .fields(vesk::args::positional(&Options::outdir, "outdir")
                    .value_name("OUTDIR")
                    .help("Write the completion scripts and manual pages under OUTDIR, laid "
                          "out as they install: bash-completion/completions/, "
                          "zsh/site-functions/, fish/vendor_completions.d/ and man/man1/"),
                vesk::args::option(&Options::reference, "reference")
                    .help("Print the Markdown command reference of vesk (docs/commands.md) to "
                          "standard output"),
                vesk::args::option(&Options::date, "date")
                    .value_name("YYYY-MM-DD")
                    .help("The date the manual pages carry (none when not given)"));

static_assert(vesk::args::validate<kOptions>());

// The one line that rewrites the committed reference, quoted in its preamble.
constexpr std::string_view kRegenerate =
    "build/default/tools/vesk-gen --reference > docs/commands.md";

struct Program {
  vesk::gen::Tree tree;
  std::vector<vesk::gen::ManualInfo::Status> exit_status;
};

std::vector<Program> programs() {
  std::vector<Program> out;
  out.push_back({vesk::gen::walk(vesk::cli::Cli::build_command(), "vesk"),
                 {{"0", "The command line was accepted, or help or the version was asked for."},
                  {"2", "The command line was refused; standard error says why."}}});
  out.push_back({vesk::gen::walk(vesk::checks::options_command(), "cli_parse"),
                 {{"0", "No check failed, or help or the list of checks was asked for."},
                  {std::to_string(vesk::checks::kFailedStatus),
                   "A check failed, or the options were refused."}}});
  return out;
}

bool is_date(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (i != 4 && i != 7 && (text[i] < '0' || text[i] > '9')) return false;
  return true;
}

// Writes `text` to `file`, creating its folder; false (with a message) when it cannot.
bool write(const fs::path& file, const std::string& text) {
  std::error_code error;
  fs::create_directories(file.parent_path(), error);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!error && out) out << text;
  if (error || !out.flush()) {
    std::fprintf(stderr, "vesk-gen: cannot write %s%s%s\n", file.string().c_str(),
                 error ? ": " : "", error ? error.message().c_str() : "");
    return false;
  }
  return true;
}

bool write_all(const fs::path& root, const std::string& date) {
  const std::string version(vesk::cli::Cli::build_command().version());
  bool ok = true;
  for (const Program& program : programs()) {
    const vesk::gen::ManualInfo info{
        .version = version, .date = date, .exit_status = program.exit_status};
    for (const vesk::gen::InstalledFile& file : vesk::gen::installed_files(program.tree, info))
      ok &= write(root / file.path, file.text);
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  vesk::tools::report_closed_pipes();
  const std::vector<std::string_view> args(argv, argv + argc);
  auto options = vesk::args::parse_record<kOptions>(args);
  if (!options) {
    const auto& error = options.error();
    std::FILE* stream = error.is_informational() ? stdout : stderr;
    if (!vesk::tools::put(stream, error.message()) && stream == stdout)
      return vesk::tools::write_failed("vesk-gen");
    return error.exit_code();
  }
  if (!options->outdir && !options->reference) {
    std::fputs("vesk-gen: nothing to do: give OUTDIR, --reference or both (see --help)\n", stderr);
    return 2;
  }
  const std::string date = options->date.value_or("");
  if (!date.empty() && !is_date(date)) {
    std::fprintf(stderr, "vesk-gen: --date takes YYYY-MM-DD, not '%s'\n", date.c_str());
    return 2;
  }
  if (options->outdir && !write_all(*options->outdir, date)) return 1;
  if (options->reference) {
    const auto tree = vesk::gen::walk(vesk::cli::Cli::build_command(), "vesk");
    const std::string text = vesk::gen::markdown_reference(tree, kRegenerate);
    if (!vesk::tools::put(stdout, text)) return vesk::tools::write_failed("vesk-gen");
  }
  return 0;
}
