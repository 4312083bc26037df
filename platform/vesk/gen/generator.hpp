#pragma once
// A ready-made generator for one program: the command line of a program that writes the
// completions, manual pages and Markdown reference of a declaration. `main` is one line:
//
//   int main(int argc, char** argv) {
//     return vesk::gen::generator_main(notes::command(), {argv, argv + argc});
//   }
//
//   GENERATOR [OPTIONS] [OUTDIR]
//     OUTDIR                         the completions and pages, laid out as they install
//     --program <NAME>               the program as invoked and installed (the root's name)
//     --program-version <VERSION>    the version the pages show (the root's version)
//     --date <YYYY-MM-DD>            the date the pages carry (none)
//     --exit-status <CODE=MEANING>   a row of the pages' EXIT STATUS section (repeatable)
//     --reference <FILE>             the Markdown reference, written to FILE
//
// The CMake function `vesk_generate_docs` builds and runs such a generator for a target.

#include <span>
#include <string_view>

#include <vesk/abi.hpp>
#include <vesk/args/command.hpp>

namespace vesk::gen::inline VESK_ABI {

/// Reads the generator's options from `argv` (element 0 is the generator itself) and writes
/// what they ask for `root`. Help goes to standard output with status 0, refusals to standard
/// error with status 2; a file that cannot be written is reported with status 1.
int generator_main(const args::Command& root, std::span<const std::string_view> argv);

/// The same for the arguments of `main`.
int generator_main(const args::Command& root, int argc, char** argv);

}  // namespace vesk::gen::inline VESK_ABI
