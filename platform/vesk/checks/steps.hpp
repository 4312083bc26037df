#pragma once
// The steps of one check (listeners, set-ups, body, tear-downs), each run so that it ends on
// its own: a failure or exception in one is recorded for the check where it stands, and the
// steps that clean up still run.

#include <optional>
#include <string>

#include <vesk/abi.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

class Steps {
 public:
  /// Runs `step`; false when it did not complete (it failed, threw or skipped).
  template <class Step>
  bool attempt(Step&& step) noexcept {
    try {
      step();
      return true;
    } catch (...) {
      caught();
      return false;
    }
  }

  /// Whether a step asked to skip the check.
  bool skipped() const noexcept { return skip_.has_value(); }
  /// Why, when it did.
  const std::string& skip_reason() const noexcept { return skip_ ? *skip_ : kNoReason; }
  /// Notes that the check is to be skipped for `reason` (the first reason stands).
  void skip(std::string reason) noexcept;
  /// Ends the steps: throws the skip when one was asked for and nothing failed.
  void finish() const;

 private:
  // Records the exception in flight as a failure of the check, or notes its skip.
  void caught() noexcept;

  inline static const std::string kNoReason;
  std::optional<std::string> skip_;
};

}  // namespace vesk::checks::inline VESK_ABI::detail
