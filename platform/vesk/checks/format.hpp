#pragma once
// Report formats: each is one row (its name, its reporters, whether it owns standard output),
// from which `--format`, `--report FORMAT:PATH`, `--list` and the help follow. The library's
// formats are rows; a program adds its own the same way, in one file of its own (doctest's
// `REGISTER_REPORTER`).

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <vesk/abi.hpp>
#include <vesk/checks/report.hpp>
#include <vesk/checks/writer.hpp>

namespace vesk::checks::inline VESK_ABI {

namespace detail {
class FormatTable;
}

/// A reporter that keeps its report in a file.
class FileReporter : public Reporter {
 public:
  /// Why the file could not be written ("'PATH': reason"), once that happened; the run then
  /// fails after its end.
  virtual std::optional<std::string> error() const = 0;
};

/// Makes the reporter that writes a format to `out`; `out` outlives it. It should flush after
/// each event, so that a reader sees each check as it ends.
using StreamReporterMaker = std::unique_ptr<Reporter> (*)(const ReportStyle& style, Writer& out);
/// Makes the reporter that keeps a format in the file at `path`.
using FileReporterMaker = std::unique_ptr<FileReporter> (*)(const ReportStyle& style,
                                                            std::string path);

/// One report format.
struct ReportFormat {
  /// What `--format` and `--report` call it: letters, digits, `-`, `_` and `.`, not starting
  /// with `-`.
  std::string_view name;
  /// Its report on standard output (`--format NAME`); none: it is a file format only.
  StreamReporterMaker stream = nullptr;
  /// Its report kept in a file (`--report NAME:PATH`); none: it has no file form.
  FileReporterMaker file = nullptr;
  /// Standard output holds a document that must stay whole (JSON, XML, TAP): what test
  /// processes write past the capture goes to standard error instead.
  bool owns_stdout = false;
  /// Its listing (`--list --format NAME`), a reporter of the listing events; none: the names
  /// as the pretty format lists them.
  StreamReporterMaker list = nullptr;
};

/// The file form of a format whose stream report is a document: the stream reporter writes
/// into memory, and the file is replaced by what it wrote (written beside it, then renamed)
/// when the run starts, after each finished check and at the end, so that it is whole at every
/// moment.
std::unique_ptr<FileReporter> keep_in_file(StreamReporterMaker stream, const ReportStyle& style,
                                           std::string path);

/// Adds a program's format to those its runs offer, after the library's own, for as long as
/// the registration lives. Declared at namespace scope, beside the format:
///
///     constexpr vesk::checks::ReportFormat kNames{.name = "names", .stream = make_names};
///     const vesk::checks::FormatRegistration kNamesFormat{kNames};
///
/// `format` must outlive the registration. A run refuses to start when a format's name is
/// taken or malformed, or it offers no reporter at all.
class FormatRegistration {
 public:
  explicit FormatRegistration(const ReportFormat& format) noexcept;
  ~FormatRegistration();
  FormatRegistration(const FormatRegistration&) = delete;
  FormatRegistration& operator=(const FormatRegistration&) = delete;

  const ReportFormat& format() const noexcept { return *format_; }

 private:
  friend class detail::FormatTable;
  const ReportFormat* format_;
  FormatRegistration* next_ = nullptr;
};

}  // namespace vesk::checks::inline VESK_ABI
