#pragma once
// Skipping a check at run time: it ends as ignored, with its reason, in every report format.
//
//     if (!has_network()) skip("no network here");

#include <string>
#include <utility>

#include <vesk/abi.hpp>

namespace vesk::checks::inline VESK_ABI {

namespace detail {
/// What `skip` throws; the runner catches it. Not a `std::exception`, so that a check's own
/// `catch (const std::exception&)` lets it pass.
class Skipped {
 public:
  explicit Skipped(std::string reason) : reason_(std::move(reason)) {}
  const std::string& reason() const noexcept { return reason_; }

 private:
  std::string reason_;
};
}  // namespace detail

/// Ends the running check as ignored, for `reason`. A failure it recorded before stands: the
/// check then fails. In a fixture's set-up the body is skipped, its tear-down still runs; in a
/// suite's or an environment's set-up, every check that needs it is skipped.
[[noreturn]] inline void skip(std::string reason = {}) {
  throw detail::Skipped(std::move(reason));
}

}  // namespace vesk::checks::inline VESK_ABI
