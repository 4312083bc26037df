#pragma once
// What CI drivers ask of a run through the environment, so that they run the suite without
// configuration: GoogleTest's and Bazel's sharding variables, the rest of Bazel's test protocol,
// and libtest's time limits.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <vesk/abi.hpp>
#include <vesk/checks/detail/selection.hpp>
#include <vesk/checks/report.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

struct DriverEnvironment {
  std::optional<Shard> shard;              ///< TEST_* (Bazel), else GTEST_* (GoogleTest)
  std::vector<std::string> status_files;   ///< to create: the driver learns sharding is supported
  std::optional<std::string> junit_file;   ///< XML_OUTPUT_FILE
  std::optional<std::string> test_filter;  ///< TESTBRIDGE_TEST_ONLY, Bazel's --test_filter
  /// TEST_PREMATURE_EXIT_FILE: made at the start, removed at a clean end, so that a driver
  /// learns when a run ended early.
  std::optional<std::string> premature_exit_file;
  TimeLimits time_limits;  ///< RUST_TEST_TIME_UNIT, _INTEGRATION, _DOCTEST
};

/// Reads the environment; why not, for a variable that does not read.
std::variant<DriverEnvironment, std::string> read_driver_environment();

/// Creates `path` if it does not exist (without touching what it holds); false when it cannot.
bool touch(const std::string& path);

}  // namespace vesk::checks::inline VESK_ABI::detail
