#pragma once
// The failures a running check recorded and went on from (`add_failure`), kept per thread.

#include <cstddef>
#include <vector>

#include <vesk/abi.hpp>
#include <vesk/checks/failure.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

/// For the scope's lifetime, `add_failure` on the calling thread records into this scope.
class RecordedFailures {
 public:
  RecordedFailures() noexcept;
  ~RecordedFailures();
  RecordedFailures(const RecordedFailures&) = delete;
  RecordedFailures& operator=(const RecordedFailures&) = delete;

  std::vector<Failure>& failures() noexcept { return failures_; }

 private:
  std::vector<Failure> failures_;
  RecordedFailures* previous_;
};

/// Records `failure` as it is for the check whose thread this is; outside any check it is
/// thrown, as `fail` would.
void record(Failure failure);

/// How many failures the check whose thread this is recorded so far; 0 outside any check.
std::size_t recorded_count() noexcept;

}  // namespace vesk::checks::inline VESK_ABI::detail
