#pragma once
// The generated files of a program laid out where Debian's shells and man look for them, and
// written to a folder.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <vesk/abi.hpp>
#include <vesk/gen/manual.hpp>
#include <vesk/gen/tree.hpp>

namespace vesk::gen::inline VESK_ABI {

/// A file as it installs: its path below the data folder (`share/`), and its text.
struct InstalledFile {
  std::string path;  ///< "bash-completion/completions/toy"
  std::string text;
};

/// The completion scripts and the manual pages: bash-completion/completions/PROGRAM,
/// zsh/site-functions/_PROGRAM, fish/vendor_completions.d/PROGRAM.fish and man/man1/PAGE.1.
std::vector<InstalledFile> installed_files(const Tree& tree, const ManualInfo& info);

/// Writes `text` to `file`, creating its folder and replacing what was there.
std::error_code write_file(const std::filesystem::path& file, std::string_view text);

/// Writes each file below `root`; the first failure, with the file it concerns in `failed`.
std::error_code write_files(const std::filesystem::path& root, std::span<const InstalledFile> files,
                            std::filesystem::path* failed = nullptr);

}  // namespace vesk::gen::inline VESK_ABI
