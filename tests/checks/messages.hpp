#pragma once
// Failure texts of assertions, read outside any check, where every failure aborts: a table of
// assertions and the message each gives.

#include <span>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include <vesk/checks/failure.hpp>

namespace checks_test {

/// The message of the failure `assertion` raises; empty when it holds.
inline std::string failure_of(void (*assertion)()) {
  try {
    assertion();
  } catch (const vesk::checks::Failure& failure) {
    return failure.message();
  }
  return {};
}

struct MessageCase {
  const char* name;
  void (*assertion)();
  std::string_view message;  ///< empty: it holds
};

/// Expects each case's assertion to fail with its message, or to hold.
inline void expect_messages(std::span<const MessageCase> cases) {
  for (const MessageCase& c : cases) EXPECT_EQ(failure_of(c.assertion), c.message) << c.name;
}

}  // namespace checks_test
