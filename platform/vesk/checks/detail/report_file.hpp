#pragma once
// A file that holds a whole report at every moment: each version is written beside it and
// renamed over it, so that a reader, or a run killed at any point, finds the last whole one.

#include <optional>
#include <string>
#include <string_view>

#include <vesk/abi.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

class ReportFile {
 public:
  explicit ReportFile(std::string path) : path_(std::move(path)) {}

  /// Makes `contents` the file's; after the first failure nothing more is tried.
  void replace(std::string_view contents) noexcept;
  /// Gives up on the file for `error` (an errno value), when its contents could not be made.
  void fail(int error) noexcept {
    if (error_ == 0) error_ = error;
  }

  /// "PATH: reason" once writing failed.
  std::optional<std::string> error() const;

 private:
  std::string path_;
  int error_ = 0;
  unsigned serial_ = 0;
};

}  // namespace vesk::checks::inline VESK_ABI::detail
