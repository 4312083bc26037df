#include <vesk/checks/detail/shuffle.hpp>

#include <chrono>
#include <random>
#include <utility>

namespace vesk::checks::inline VESK_ABI::detail {

namespace {

// SplitMix64 (Steele, Lea, Flood 2014): small, and fixed by its definition.
class SplitMix64 {
 public:
  explicit SplitMix64(std::uint64_t seed) noexcept : state_(seed) {}

  std::uint64_t next() noexcept {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }

  // Uniform in [0, bound), bound > 0: draws below 2^64 mod bound are rejected, so that every
  // value is equally likely.
  std::uint64_t below(std::uint64_t bound) noexcept {
    const std::uint64_t rejected = (0 - bound) % bound;
    std::uint64_t draw = next();
    while (draw < rejected) draw = next();
    return draw % bound;
  }

 private:
  std::uint64_t state_;
};

}  // namespace

void shuffle_checks(std::vector<Selected>& checks, std::uint64_t seed) {
  SplitMix64 random(seed);
  // Fisher-Yates, from the back.
  for (std::size_t i = checks.size(); i > 1; --i) {
    const std::size_t j = static_cast<std::size_t>(random.below(i));
    std::swap(checks[i - 1], checks[j]);
  }
}

std::uint64_t fresh_seed() noexcept {
  auto seed =
      static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  try {
    std::random_device device;
    seed ^= (static_cast<std::uint64_t>(device()) << 32) ^ device();
  } catch (...) {
    // No entropy source: the clock alone still differs from run to run.
  }
  return seed;
}

}  // namespace vesk::checks::inline VESK_ABI::detail
