#pragma once
// The static description of one check, as a suite hands it to the runner.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <vesk/abi.hpp>

namespace vesk::checks::inline VESK_ABI {

class DeclaredCheck;

/// What kind of check an entry is; shown in the machine-readable listing.
enum class CheckKind : std::uint8_t { unit, integration, doc_example, unknown };

/// Whether a check is expected to abort, and optionally with a message containing a text.
struct ExpectFailure {
  enum class Mode : std::uint8_t { no, yes, yes_with_message };
  Mode mode = Mode::no;
  std::string_view message;  ///< with `yes_with_message`: a text the abort message must contain
};

/// Settings that serve documentation examples only.
struct ExampleFlags {
  bool compile_fail = false;  ///< a build failure is expected
  bool no_run = false;        ///< built, never run
};

/// What `run` reports when it returns: that the check passed, or that it failed, and why.
class RunResult {
 public:
  /// The check passed.
  static RunResult passed() noexcept { return RunResult(); }
  /// The check failed; `why` is its message.
  static RunResult failed(std::string why) { return RunResult(std::move(why)); }

  /// Passed, as `passed()`.
  RunResult() noexcept = default;
  /// Failed with `why`, so that `return "why";` fails a check.
  RunResult(std::string why) : failure_(std::move(why)) {}
  RunResult(const char* why) : failure_(why) {}

  bool ok() const noexcept { return !failure_; }
  /// Why the check failed; empty when it passed.
  const std::string& failure() const noexcept { return failure_ ? *failure_ : kNone; }

 private:
  inline static const std::string kNone;
  std::optional<std::string> failure_;
};

/// One check: static, immutable, built into the executable. The position fields name the
/// check's name in its source file (1-based; `end_col` is one past the name's last character)
/// and serve the machine-readable listing only.
struct CheckEntry {
  std::string_view name;
  bool ignore = false;
  std::optional<std::string_view> ignore_message;
  std::string_view source_path;
  std::size_t start_line = 0;
  std::size_t start_col = 0;
  std::size_t end_line = 0;
  std::size_t end_col = 0;
  ExpectFailure expect_failure;
  ExampleFlags example_flags;
  CheckKind kind = CheckKind::unknown;
  RunResult (*run)() = nullptr;
  /// Set for a check declared in a suite (`Suite`, `ParamSuite`, `TypedSuite`): its suite, its
  /// parameter, and how it runs with its fixture. Null for a row of a `Check` table.
  const DeclaredCheck* declared = nullptr;
};

}  // namespace vesk::checks::inline VESK_ABI
