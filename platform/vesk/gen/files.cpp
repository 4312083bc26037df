// Where each generated file installs: the one place that lays them out.

#include <vesk/gen/files.hpp>

#include <cerrno>
#include <fstream>
#include <utility>

#include <vesk/gen/completions.hpp>

namespace vesk::gen::inline VESK_ABI {

std::vector<InstalledFile> installed_files(const Tree& tree, const ManualInfo& info) {
  std::vector<InstalledFile> files;
  files.push_back({"bash-completion/completions/" + tree.program, bash_completion(tree)});
  files.push_back({"zsh/site-functions/_" + tree.program, zsh_completion(tree)});
  files.push_back({"fish/vendor_completions.d/" + tree.program + ".fish", fish_completion(tree)});
  // Each page's text is moved, not copied, which is fine because the returned vector lives until
  // the loop ends.
  for (Page& page : manual_pages(tree, info))
    files.push_back({"man/man1/" + page.file_name, std::move(page.text)});
  return files;
}

std::error_code write_file(const std::filesystem::path& file, std::string_view text) {
  std::error_code error;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
  if (error) return error;
  // Streams carry no error code, so `errno` is the only source of a reason; it is cleared first so
  // that a stale value from an earlier call is not reported.
  errno = 0;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Flushing here brings out failures that buffering would hide until the destructor, such as a
  // full disk. A failed open also ends up here, and `EIO` stands in when `errno` was left at 0.
  if (!out.flush()) return {errno != 0 ? errno : EIO, std::generic_category()};
  return {};
}

std::error_code write_files(const std::filesystem::path& root, std::span<const InstalledFile> files,
                            std::filesystem::path* failed) {
  for (const InstalledFile& file : files) {
    // `file.path` must be relative: `/` with an absolute right side would drop `root`.
    const std::filesystem::path path = root / file.path;
    if (const std::error_code error = write_file(path, file.text)) {
      if (failed != nullptr) *failed = path;
      return error;
    }
  }
  return {};
}

}  // namespace vesk::gen::inline VESK_ABI
