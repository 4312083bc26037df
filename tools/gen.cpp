// vesk-gen: the shell completions, manual pages and command reference of `vesk` and
// `cli_parse`, generated from their command declarations so that they follow the grammar.
// The generators (vesk::gen) work on any command tree; this file names the programs, their
// trees and what their pages say beyond the tree.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <vesk/args/record.hpp>
#include <vesk/args/validate.hpp>
#include <vesk/checks/runner.hpp>
#include <vesk/cli/cli.hpp>
#include <vesk/gen/files.hpp>
#include <vesk/gen/manual.hpp>
#include <vesk/gen/reference.hpp>
#include <vesk/gen/tree.hpp>
#include <vesk/text/shown.hpp>
#include "output.hpp"

namespace {

namespace fs = std::filesystem;

// Without an outdir no files are written, and reference is a separate choice, so one run can do
// both; with neither, main refuses.
struct Options {
  std::optional<fs::path> outdir;
  bool reference = false;
  std::optional<std::string> date;
};

// Shared by the help of --date and the refusal of a bad date in main, so both show the user the
// same form.
constexpr std::string_view kDateForm = "YYYY-MM-DD";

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
                    .value_name(kDateForm)
                    .help("The date the manual pages carry (none when not given)"));

// Checked while compiling, so a declaration that validate rejects stops the build rather than a
// run of the tool.
static_assert(vesk::args::validate<kOptions>());

// The one line that rewrites the committed reference, quoted in its preamble.
constexpr std::string_view kRegenerate =
    "build/default/tools/vesk-gen --reference > docs/commands.md";

// The exit statuses sit beside the tree because they are written by hand in programs(); write_all
// passes both on to the manual pages.
struct Program {
  vesk::gen::Tree tree;
  std::vector<vesk::gen::ManualInfo::Status> exit_status;
};

std::vector<Program> programs() {
  std::vector<Program> out;
  out.push_back({vesk::gen::walk(vesk::cli::Cli::build_command(), "vesk"),
                 {{"0", "The command line was accepted, or help or the version was asked for."},
                  {"2", "The command line was refused; standard error says why."}}});
  // The failure status is taken from the check runner's constant, so the page follows if that
  // number changes.
  out.push_back({vesk::gen::walk(vesk::checks::options_command(), "cli_parse"),
                 {{"0", "No check failed, or help or the list of checks was asked for."},
                  {std::to_string(vesk::checks::kFailedStatus),
                   "A check failed, or the options were refused."}}});
  return out;
}

// Returns whether the files of every program were written. A failure is reported on standard error
// and the loop goes on, so trouble with the vesk files does not keep those of cli_parse from being
// tried.
bool write_all(const fs::path& root, const std::string& date) {
  // The pages of both programs carry this version, which is that of the vesk command.
  const std::string version(vesk::cli::Cli::build_command().version());
  bool ok = true;
  for (const Program& program : programs()) {
    const vesk::gen::ManualInfo info{
        .version = version, .date = date, .exit_status = program.exit_status};
    fs::path failed;
    const auto files = vesk::gen::installed_files(program.tree, info);
    // An error_code converts to true when it holds an error, so this branch is the failure path,
    // and failed supplies the path for the message.
    if (const std::error_code error = vesk::gen::write_files(root, files, &failed)) {
      std::fprintf(stderr, "vesk-gen: cannot write %s: %s\n",
                   vesk::text::shown_bare(failed.native()).c_str(), error.message().c_str());
      ok = false;
    }
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  vesk::tools::report_closed_pipes();
  const std::vector<std::string_view> args(argv, argv + argc);
  auto options = vesk::args::parse_record<kOptions>(args);
  if (!options) return vesk::tools::show(options.error(), "vesk-gen");
  // What the parser cannot check is refused in its words, under the same usage.
  const auto refuse = [&args](vesk::args::Error error) {
    // With an argc of 0 there is no args[0] to read, so an empty name is passed instead, along
    // with the declared one.
    const std::string_view program =
        vesk::args::program_name(args.empty() ? std::string_view() : args[0], kOptions.name());
    return vesk::tools::show(
        std::move(error).at(vesk::args::declare<kOptions>(), std::string(program)), "vesk-gen");
  };
  // This check and the date check come before any writing, so a refused command line leaves no
  // files behind.
  if (!options->outdir && !options->reference) {
    return refuse(vesk::args::Error::custom(vesk::args::ErrorKind::missing_required_argument,
                                            "nothing to do: give OUTDIR, --reference or both"));
  }
  const std::string date = options->date.value_or("");
  // An empty string means no date and skips the check. A given date is checked even with
  // --reference alone, where no manual page would carry it.
  if (!date.empty() && !vesk::gen::is_date(date)) {
    return refuse(
        vesk::args::Error::value_validation("--date <" + std::string(kDateForm) + ">", date,
                                            "a day of the calendar as " + std::string(kDateForm)));
  }
  // Files come first: if any program's files fail, the exit status is 1 and the reference is not
  // printed, even when it was asked for.
  if (options->outdir && !write_all(*options->outdir, date)) return 1;
  if (options->reference) {
    // The reference covers vesk alone, so this walks its command directly and leaves cli_parse
    // out.
    const auto tree = vesk::gen::walk(vesk::cli::Cli::build_command(), "vesk");
    const std::string text = vesk::gen::markdown_reference(tree, kRegenerate);
    if (!vesk::tools::put(stdout, text)) return vesk::tools::write_failed("vesk-gen");
  }
  return 0;
}
