#pragma once
// Output of a running check: captured per check and shown with its failure, or passed straight
// through with `--nocapture`.

#include <ostream>

namespace vesk::checks {

/// The stream a check writes its diagnostics to. Inside a check it is that check's own capture
/// buffer (or standard output of the run with `--nocapture`); outside any check, std::cout.
/// Each check thread has its own; do not hand it to another thread.
std::ostream& output() noexcept;

namespace detail {

/// Binds `output()` of the current thread to `stream` for the scope's lifetime.
class OutputScope {
 public:
  explicit OutputScope(std::ostream& stream) noexcept;
  ~OutputScope();
  OutputScope(const OutputScope&) = delete;
  OutputScope& operator=(const OutputScope&) = delete;

 private:
  std::ostream* previous_;
};

}  // namespace detail

}  // namespace vesk::checks
