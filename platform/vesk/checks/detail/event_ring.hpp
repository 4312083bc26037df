#pragma once
// The bytes of a test process's events, in memory it shares with its supervisor. An event is
// there for the supervisor as soon as it is written, without a system call, and stays there
// when the process dies: a crash costs the checks in flight, never the reports of those that
// finished. A pipe beside it only wakes the supervisor and tells it when the process is gone.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include <vesk/abi.hpp>
#include <vesk/checks/detail/channel.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

class EventRing {
 public:
  /// A new, empty ring; none when the system refuses the memory.
  static std::optional<EventRing> create();

  EventRing(EventRing&& other) noexcept : shared_(other.shared_) { other.shared_ = nullptr; }
  EventRing& operator=(EventRing&&) = delete;
  EventRing(const EventRing&) = delete;
  EventRing& operator=(const EventRing&) = delete;
  ~EventRing();

  /// The writer's side: appends `bytes`, in pieces when the ring is full, waiting for the
  /// reader to make room; `wake_reader` is called before each wait.
  template <typename WakeReader>
  void write(std::string_view bytes, WakeReader&& wake_reader) {
    while (!bytes.empty()) {
      const std::size_t wrote = write_some(bytes);
      bytes.remove_prefix(wrote);
      if (wrote == 0) {
        wake_reader();
        wait_for_room();
      }
    }
  }

  /// The reader's side: hands what the ring holds to `decoder`; returns how many bytes.
  std::size_t read(EventDecoder& decoder);

 private:
  struct Shared;
  explicit EventRing(Shared* shared) noexcept : shared_(shared) {}

  std::size_t write_some(std::string_view bytes);
  void wait_for_room();

  Shared* shared_;
};

}  // namespace vesk::checks::inline VESK_ABI::detail
