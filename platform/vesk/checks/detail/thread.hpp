#pragma once
// The operating system's view of a check thread: its name and its id.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include <pthread.h>
#if defined(__linux__)
#include <sys/syscall.h>
#include <unistd.h>

#include <vesk/abi.hpp>
#endif

namespace vesk::checks::inline VESK_ABI::detail {

/// Names the calling thread after its check, so debuggers and `top` show which one runs.
inline void name_current_thread(std::string_view name) {
#if defined(__linux__)
  // Linux keeps 15 bytes plus the terminator and refuses longer names.
  const std::string shortened(name.substr(0, 15));
  pthread_setname_np(pthread_self(), shortened.c_str());
#elif defined(__APPLE__)
  const std::string copy(name);
  pthread_setname_np(copy.c_str());
#else
  (void)name;
#endif
}

/// The kernel's id of the calling thread where there is one; else a number stable for the
/// thread's lifetime.
inline std::uint64_t current_thread_id() noexcept {
#if defined(__linux__)
  return static_cast<std::uint64_t>(::syscall(SYS_gettid));
#else
  return std::hash<std::thread::id>{}(std::this_thread::get_id());
#endif
}

}  // namespace vesk::checks::inline VESK_ABI::detail
