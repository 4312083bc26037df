/*
 * Fails a check either by throwing a `Failure` or by adding one to the list of the thread's
 * current `RecordedFailures`, which `t_recorded` points to. Without such a list, recording throws
 * too.
 */
#include <vesk/checks/failure.hpp>

#include <utility>

#include <vesk/checks/detail/context.hpp>
#include <vesk/checks/detail/recorded.hpp>

namespace vesk::checks::inline VESK_ABI {

namespace {
thread_local detail::RecordedFailures* t_recorded = nullptr;
}  // namespace

// Lists nest: each restores the one before it, so they must end in reverse order, on the thread
// that made them.
detail::RecordedFailures::RecordedFailures() noexcept : previous_(t_recorded) {
  t_recorded = this;
}

detail::RecordedFailures::~RecordedFailures() {
  t_recorded = previous_;
}

void fail(std::string message, SourceLocation where) {
  detail::append_contexts(message);
  throw Failure(std::move(message), where);
}

void detail::record(Failure failure) {
  if (t_recorded == nullptr) throw std::move(failure);
  t_recorded->failures().push_back(std::move(failure));
}

std::size_t detail::recorded_count() noexcept {
  return t_recorded == nullptr ? 0 : t_recorded->failures().size();
}

void add_failure(std::string message, SourceLocation where) {
  // Comes before the contexts are appended, since `fail` appends them itself.
  if (t_recorded == nullptr) fail(std::move(message), where);
  detail::append_contexts(message);
  t_recorded->failures().emplace_back(std::move(message), where);
}

}  // namespace vesk::checks::inline VESK_ABI
