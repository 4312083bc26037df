#pragma once
// How a test process ended before it finished its report, and what the report says of that.

#include <chrono>
#include <cstdint>
#include <string>

#include <vesk/abi.hpp>
#include <vesk/checks/detail/exit_guard.hpp>
#include <vesk/checks/report.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

struct ProcessEnd {
  enum class Kind : std::uint8_t {
    exited,       ///< `code` is its exit status
    signaled,     ///< `code` is the signal that killed it
    exit_called,  ///< `exit` or `quick_exit` (`how`), from a check's thread when `by_check`
    timed_out,    ///< the supervisor ended it: a check ran past `limit`
  };
  Kind kind = Kind::exited;
  int code = 0;
  ExitNote::How how = ExitNote::none;
  bool by_check = false;
  std::chrono::seconds limit{0};
};

/// The end `waitpid` reported as `wait_status`, with what the process's exit guard noted.
ProcessEnd process_end(int wait_status, const ExitNote& note);

/// The fault a check is reported with when it ended its test process this way.
Fault fault_of(const ProcessEnd& end);

/// Why a check failed that ended its test process this way while it ran alone in it:
/// "check crashed: SIGSEGV (segmentation fault)", "timed out after 5 s", ...
std::string check_cause(const ProcessEnd& end);

/// What happened, after "the test process ": "was killed by SIGABRT (aborted)", ...
std::string process_phrase(const ProcessEnd& end);

/// "SIGSEGV (segmentation fault)"; "signal N" for a signal without a name here.
std::string signal_text(int signal);

}  // namespace vesk::checks::inline VESK_ABI::detail
