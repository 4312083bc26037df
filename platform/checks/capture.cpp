/*
 * Keeps one stream pointer per thread, null meaning std::cout. Each scope restores the pointer it
 * replaced, so nested scopes must end in reverse order.
 */
#include "checks/capture.hpp"

#include <iostream>

namespace vesk::checks {

namespace {
thread_local std::ostream* t_output = nullptr;
}

std::ostream& output() noexcept {
  return t_output != nullptr ? *t_output : std::cout;
}

namespace detail {

OutputScope::OutputScope(std::ostream& stream) noexcept : previous_(t_output) {
  t_output = &stream;
}

OutputScope::~OutputScope() {
  t_output = previous_;
}

}  // namespace detail

}  // namespace vesk::checks
