#include <vesk/checks/steps.hpp>

#include <utility>

#include <vesk/checks/detail/exception_text.hpp>
#include <vesk/checks/detail/recorded.hpp>
#include <vesk/checks/failure.hpp>
#include <vesk/checks/skip.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

void Steps::skip(std::string reason) noexcept {
  if (!skip_) skip_ = std::move(reason);
}

void Steps::finish() const {
  if (skip_ && recorded_count() == 0) throw Skipped(*skip_);
}

void Steps::caught() noexcept {
  try {
    try {
      throw;
    } catch (const Failure& failure) {
      record(failure);
    } catch (const Skipped& skipped) {
      skip(skipped.reason());
    } catch (...) {
      // Located at the check's own name, as the runner places what it cannot place better.
      record(Failure(uncaught_exception_text(), SourceLocation{}));
    }
  } catch (...) {
    // Recording failed for want of memory: the check must still not pass.
    skip_.reset();
    try {
      record(Failure("the runner could not record a failure of this check", SourceLocation{}));
    } catch (...) {
    }
  }
}

}  // namespace vesk::checks::inline VESK_ABI::detail
