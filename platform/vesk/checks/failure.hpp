#pragma once
// How a check fails: by aborting with one message and the position of the failing step, or by
// recording a failure and going on, to fail when it ends.

#include <string>
#include <utility>

#include <vesk/abi.hpp>
#include <vesk/checks/location.hpp>

namespace vesk::checks::inline VESK_ABI {

/// The abort of a check. The runner catches it (and any other exception) and reports the
/// message with its location; the other checks go on.
class Failure {
 public:
  Failure(std::string message, SourceLocation where)
      : message_(std::move(message)), where_(where) {}

  const std::string& message() const noexcept { return message_; }
  const SourceLocation& where() const noexcept { return where_; }

 private:
  std::string message_;
  SourceLocation where_;
};

/// Aborts the running check with `message`, located at the caller. The notes of the thread's
/// open contexts (context.hpp) follow the message.
[[noreturn]] void fail(std::string message, SourceLocation where = SourceLocation::current());

/// Records a failure of the running check, located at the caller, and goes on: the check fails
/// when it ends, reporting each failure it recorded, each with the notes of the contexts open
/// when it was recorded. Failures are recorded for the check whose thread this is; on any other
/// thread (one a check started, or no check at all) nothing would report them, so there this
/// aborts as `fail` does.
void add_failure(std::string message, SourceLocation where = SourceLocation::current());

}  // namespace vesk::checks::inline VESK_ABI
