#pragma once
// The formats a run offers, as one table found by name: the library's, each file of them
// listed once in platform/CMakeLists.txt, then those the program registered.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <vesk/abi.hpp>
#include <vesk/checks/format.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

/// The rows that one file of the library's formats defines (`text_reporter_formats()`, ...).
using FormatsOfFile = std::span<const ReportFormat> (*)();

/// The library's format files, in the order the runner offers their formats. Generated from
/// the list in platform/CMakeLists.txt.
std::span<const FormatsOfFile> library_format_files() noexcept;

class FormatTable {
 public:
  /// The table as it stands: the library's formats, then the registered ones in the order they
  /// were registered. Made again only after a registration changed; a table already handed out
  /// stays as it was.
  static std::shared_ptr<const FormatTable> current();

  /// The format named `name`; null when there is none.
  const ReportFormat* find(std::string_view name) const noexcept;
  /// The names `--format` takes (formats with a stream report) and those `--report` takes
  /// (formats with a file form), in table order.
  std::span<const std::string_view> stream_names() const noexcept { return stream_names_; }
  std::span<const std::string_view> file_names() const noexcept { return file_names_; }
  /// Why no run can use the table: a format whose name is malformed or taken, or that offers
  /// no reporter. Empty when the table is sound.
  const std::optional<std::string>& problem() const noexcept { return problem_; }

 private:
  FormatTable() = default;
  void add(const ReportFormat& format);

  std::vector<const ReportFormat*> formats_;
  std::vector<std::string_view> stream_names_;
  std::vector<std::string_view> file_names_;
  std::optional<std::string> problem_;
};

/// `names` as a list in prose: "a", "a or b", "a, b or c", each followed by `suffix`.
std::string listed(std::span<const std::string_view> names, std::string_view suffix = {});

}  // namespace vesk::checks::inline VESK_ABI::detail
