#include <vesk/checks/failure.hpp>

#include <utility>

#include <vesk/checks/detail/recorded.hpp>

namespace vesk::checks::inline VESK_ABI {

namespace {
thread_local detail::RecordedFailures* t_recorded = nullptr;
}  // namespace

detail::RecordedFailures::RecordedFailures() noexcept : previous_(t_recorded) {
  t_recorded = this;
}

detail::RecordedFailures::~RecordedFailures() {
  t_recorded = previous_;
}

void add_failure(std::string message, SourceLocation where) {
  if (t_recorded == nullptr) fail(std::move(message), where);
  t_recorded->failures().emplace_back(std::move(message), where);
}

}  // namespace vesk::checks::inline VESK_ABI
