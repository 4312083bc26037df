/*
 * Turns a generator's command line into files on disk. The words are parsed into `Options`,
 * checked further where the parser cannot, and combined with the root command's own name and
 * version into a `ManualInfo` and a `Tree`. The texts made from these are first collected in
 * memory as pairs of path and text, then written in order. Every refusal comes before the first
 * write, so a bad option leaves the disk untouched, while a failed write stops the run and keeps
 * the files already written.
 */
#include <vesk/gen/generator.hpp>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <vesk/args/record.hpp>
#include <vesk/args/validate.hpp>
#include <vesk/gen/files.hpp>
#include <vesk/gen/manual.hpp>
#include <vesk/gen/reference.hpp>
#include <vesk/gen/tree.hpp>
#include <vesk/text/shown.hpp>

namespace vesk::gen::inline VESK_ABI {

namespace {

namespace fs = std::filesystem;

// An empty optional means the option was not given, which lets the defaults come from the root
// command at run time.
struct Options {
  std::optional<fs::path> outdir;
  std::optional<std::string> program;
  std::optional<std::string> program_version;
  std::optional<std::string> date;
  std::vector<std::string> exit_status;
  std::optional<fs::path> reference;
};

// Shared by the help and the refusal of a bad date, so both show the same form.
constexpr std::string_view kDateForm = "YYYY-MM-DD";

constexpr auto kOptions =
    args::record<Options>("generate-docs")
        .about(
            "Writes the shell completions and manual pages of a program, and its command "
            "reference, from its command declaration.")
        .fields(args::positional(&Options::outdir, "outdir")
                    .value_name("OUTDIR")
                    .help("Write the completion scripts and manual pages under OUTDIR, laid "
                          "out as they install: bash-completion/completions/, "
                          "zsh/site-functions/, fish/vendor_completions.d/ and man/man1/"),
                args::option(&Options::program, "program")
                    .value_name("NAME")
                    .help("The program's name as it is invoked and installed (default: the "
                          "name its root command declares)"),
                args::option(&Options::program_version, "program_version")
                    .value_name("VERSION")
                    .help("The version the pages show (default: the declared version)"),
                args::option(&Options::date, "date")
                    .value_name(kDateForm)
                    .help("The date the manual pages carry (none when not given)"),
                args::option(&Options::exit_status, "exit_status")
                    .value_name("CODE=MEANING")
                    .help("A row of the pages' EXIT STATUS section, in order (repeatable)"),
                args::option(&Options::reference, "reference")
                    .value_name("FILE")
                    .help("Write the Markdown command reference to FILE"));

// Checked while compiling, so a declaration that breaks the parser's rules stops the build instead
// of failing at run time.
static_assert(args::validate<kOptions>());

// Prints the error and gives the exit status for it. Help also arrives as an error, an
// informational one.
int show(const args::Error& error) {
  const std::error_code failed = error.print();
  // Help that could not be printed has failed at its only task, so it gives 1; a refusal keeps its
  // own status even when printing fails.
  return failed && error.is_informational() ? 1 : error.exit_code();
}

}  // namespace

int generator_main(const args::Command& root, std::span<const std::string_view> argv) {
  auto options = args::parse_record<kOptions>(argv);
  if (!options) return show(options.error());
  const std::string_view self =
      args::program_name(argv.empty() ? std::string_view() : argv[0], kOptions.name());
  // What the parser cannot check is refused in its words, under the same usage.
  const auto refuse = [self](args::Error error) {
    return show(std::move(error).at(args::declare<kOptions>(), std::string(self)));
  };
  if (!options->outdir && !options->reference) {
    return refuse(args::Error::custom(args::ErrorKind::missing_required_argument,
                                      "nothing to do: give OUTDIR, --reference or both"));
  }
  ManualInfo info{.version = options->program_version.value_or(std::string(root.version())),
                  .date = options->date.value_or(""),
                  .exit_status = {}};
  // An empty date means none, so `--date ""` passes and acts as if the option were absent.
  if (!info.date.empty() && !is_date(info.date)) {
    return refuse(
        args::Error::value_validation("--date <" + std::string(kDateForm) + ">", info.date,
                                      "a day of the calendar as " + std::string(kDateForm)));
  }
  for (const std::string& row : options->exit_status) {
    // Only the first `=` splits: `2=a=b` gives the code `2` and the meaning `a=b`. `=text` is
    // refused for its empty code, but `2=` passes with an empty meaning.
    const std::size_t equals = row.find('=');
    if (equals == std::string::npos || equals == 0) {
      return refuse(args::Error::value_validation("--exit-status <CODE=MEANING>", row,
                                                  "a status, '=' and what it means"));
    }
    info.exit_status.push_back({row.substr(0, equals), row.substr(equals + 1)});
  }
  // `value_or` falls back only when the option is absent, so `--program ""` stays empty and is
  // refused below. A name taken from the root goes through the same check.
  const std::string program = options->program.value_or(std::string(root.name()));
  // It names files: bash-completion/completions/NAME, man/man1/NAME.1, ...
  if (program.empty() || program == "." || program == ".." ||
      program.find('/') != std::string::npos) {
    return refuse(
        args::Error::value_validation("--program <NAME>", program, "a file name, without '/'"));
  }

  const Tree tree = walk(root, program);
  std::vector<std::pair<fs::path, std::string>> out;
  if (options->outdir)
    for (InstalledFile& file : installed_files(tree, info))
      out.emplace_back(*options->outdir / file.path, std::move(file.text));
  // This path is used as given, relative to the working directory and not to OUTDIR.
  if (options->reference) out.emplace_back(*options->reference, markdown_reference(tree));
  for (const auto& [path, text] : out) {
    if (const std::error_code error = write_file(path, text)) {
      std::fprintf(stderr, "%s: cannot write %s: %s\n", text::shown_bare(self).c_str(),
                   text::shown_bare(path.native()).c_str(), error.message().c_str());
      return 1;
    }
  }
  return 0;
}

int generator_main(const args::Command& root, int argc, char** argv) {
  // The views point into `argv` without copying, so its strings must outlive the call, as those of
  // `main` do.
  const std::vector<std::string_view> words(argv, argv + argc);
  return generator_main(root, words);
}

}  // namespace vesk::gen::inline VESK_ABI
