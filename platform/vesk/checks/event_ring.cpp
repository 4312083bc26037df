#include <vesk/checks/detail/event_ring.hpp>

#include <algorithm>
#include <cstring>
#include <new>

#include <sys/mman.h>
#include <time.h>
#if defined(__linux__)
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace vesk::checks::inline VESK_ABI::detail {

// One writer and one reader, in two processes. `written` and `read` only grow; a byte's place
// is its count modulo the capacity. Pages are only backed once touched, so the many runs that
// send a few kilobytes cost one or two.
struct EventRing::Shared {
  static constexpr std::size_t kSize = 1 << 20;
  static constexpr std::size_t kCapacity = kSize - 64;

  std::atomic<std::uint64_t> written{0};
  std::atomic<std::uint64_t> read{0};
  /// Moves on each read that made room: the word a full writer waits on.
  std::atomic<std::uint32_t> room{0};
  std::atomic<std::uint32_t> writer_waits{0};

  char* bytes() noexcept { return reinterpret_cast<char*>(this) + 64; }
};

namespace {

// Both processes use the counters at once: they must not hide a lock.
static_assert(std::atomic<std::uint64_t>::is_always_lock_free);

#if defined(__linux__)
// The processes share the memory but not an address space: the futex must not be private.
void futex_wait(std::atomic<std::uint32_t>& word, std::uint32_t seen, const timespec& limit) {
  ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAIT, seen, &limit, nullptr,
            0);
}
void futex_wake(std::atomic<std::uint32_t>& word) {
  ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAKE, 1, nullptr, nullptr, 0);
}
#endif

}  // namespace

std::optional<EventRing> EventRing::create() {
  static_assert(sizeof(Shared) <= 64);
  void* memory = ::mmap(nullptr, Shared::kSize, PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (memory == MAP_FAILED) return std::nullopt;
  return EventRing(new (memory) Shared());
}

EventRing::~EventRing() {
  if (shared_ == nullptr) return;
  shared_->~Shared();
  ::munmap(shared_, Shared::kSize);
}

std::size_t EventRing::write_some(std::string_view bytes) {
  Shared& s = *shared_;
  const std::uint64_t written = s.written.load(std::memory_order_relaxed);
  const std::uint64_t room = Shared::kCapacity - (written - s.read.load(std::memory_order_acquire));
  const std::size_t at = static_cast<std::size_t>(written % Shared::kCapacity);
  const std::size_t n = static_cast<std::size_t>(
      std::min<std::uint64_t>({bytes.size(), room, Shared::kCapacity - at}));
  std::memcpy(s.bytes() + at, bytes.data(), n);
  // Published whole: the reader never sees a byte before it is written.
  s.written.store(written + n, std::memory_order_release);
  return n;
}

void EventRing::wait_for_room() {
  Shared& s = *shared_;
  const std::uint32_t seen = s.room.load(std::memory_order_acquire);
  s.writer_waits.store(1, std::memory_order_seq_cst);
  if (s.written.load(std::memory_order_relaxed) - s.read.load(std::memory_order_seq_cst) <
      Shared::kCapacity) {
    return;
  }
  // Bounded, so that a wake-up lost in any way costs a moment, never the run.
  const timespec limit{0, 10'000'000};
#if defined(__linux__)
  futex_wait(s.room, seen, limit);
#else
  (void)seen;
  ::nanosleep(&limit, nullptr);
#endif
}

std::size_t EventRing::read(EventDecoder& decoder) {
  Shared& s = *shared_;
  const std::uint64_t read = s.read.load(std::memory_order_relaxed);
  const std::uint64_t written = s.written.load(std::memory_order_acquire);
  std::uint64_t at = read;
  while (at < written) {
    const std::size_t from = static_cast<std::size_t>(at % Shared::kCapacity);
    const std::size_t n =
        static_cast<std::size_t>(std::min<std::uint64_t>(written - at, Shared::kCapacity - from));
    decoder.feed(std::string_view(s.bytes() + from, n));
    at += n;
  }
  if (at == read) return 0;
  s.read.store(at, std::memory_order_seq_cst);
  s.room.fetch_add(1, std::memory_order_release);
  if (s.writer_waits.exchange(0, std::memory_order_seq_cst) != 0) {
#if defined(__linux__)
    futex_wake(s.room);
#endif
  }
  return static_cast<std::size_t>(at - read);
}

}  // namespace vesk::checks::inline VESK_ABI::detail
