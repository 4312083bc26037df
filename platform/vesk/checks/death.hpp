#pragma once
// Death assertions: code that must end its process, and how. The code runs in a child process
// forked from the check's thread, with its standard output and error captured; the check's own
// process goes on, and learns how the child ended.
//
//     expect_death([] { parse(nullptr); }, "null input");        // dies, says so on stderr
//     expect_exit([] { usage(); }, exited_with(2), "usage:");     // exit status 2
//     expect_exit([] { std::abort(); }, killed_by(SIGABRT));
//
// The child is a copy of the check's process with only the check's thread in it: code that
// needs another thread's lock (held at the moment of the fork) may wait for ever there, as
// under GoogleTest's death tests. A child that outlives the check's process is ended with it.

#include <string_view>
#include <utility>

#include <vesk/abi.hpp>
#include <vesk/checks/expect.hpp>
#include <vesk/checks/location.hpp>

namespace vesk::checks::inline VESK_ABI {

/// How code is expected to end its process.
struct Ending {
  enum class Kind : unsigned char { dies, signal, status };
  Kind kind = Kind::dies;
  int code = 0;  ///< the signal or the exit status
};

/// Killed by `signal` (SIGABRT, SIGSEGV, ...).
constexpr Ending killed_by(int signal) noexcept {
  return {Ending::Kind::signal, signal};
}
/// Exited with `status` (through `exit`, `_exit` or a return from `main`).
constexpr Ending exited_with(int status) noexcept {
  return {Ending::Kind::status, status};
}
/// Killed by any signal, or exited with any status but 0.
constexpr Ending dies() noexcept {
  return {};
}

namespace detail {

/// Runs `code(context)` in a child and judges how it ended against `expected` and `text` (which
/// its standard error must contain); records or (fatal) throws the failure. True when it held.
bool judge_ending(void (*code)(const void*), const void* context, Ending expected,
                  std::string_view text, Note note, SourceLocation where, bool fatal);

// Runs any callable, a function included, through the one compiled judge.
template <class Code>
void call(const void* code) {
  (*static_cast<const Code*>(code))();
}

template <bool Fatal>
struct ExitAssertion {
  template <class Code>
  bool operator()(const Code& code, Ending expected, std::string_view text = {}, Note note = {},
                  SourceLocation where = SourceLocation::current()) const {
    const auto run = [&code] { code(); };
    return judge_ending(&call<decltype(run)>, &run, expected, text, note, where, Fatal);
  }
};

template <bool Fatal>
struct DeathAssertion {
  template <class Code>
  bool operator()(const Code& code, std::string_view text = {}, Note note = {},
                  SourceLocation where = SourceLocation::current()) const {
    const auto run = [&code] { code(); };
    return judge_ending(&call<decltype(run)>, &run, dies(), text, note, where, Fatal);
  }
};

}  // namespace detail

/// `expect_exit(code, ending, text)`: `code` ends its process as `ending` says, and what it
/// wrote to standard error contains `text`; else the failure says how it did end.
inline constexpr detail::ExitAssertion<false> expect_exit{};
inline constexpr detail::ExitAssertion<true> require_exit{};
/// `expect_death(code, text)`: `expect_exit(code, dies(), text)`.
inline constexpr detail::DeathAssertion<false> expect_death{};
inline constexpr detail::DeathAssertion<true> require_death{};

}  // namespace vesk::checks::inline VESK_ABI
