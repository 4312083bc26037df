#pragma once
// Near names: what a mistyped word was probably meant to be.

#include <cstddef>
#include <string>
#include <string_view>

#include <vesk/abi.hpp>

namespace vesk::args::inline VESK_ABI::detail {

/// Edits that turn `a` into `b`: insertions, deletions, substitutions and swaps of two
/// neighbouring characters (optimal string alignment), character by character: `sënd` is one
/// edit from `send`, as `sxnd` is. A byte that is not UTF-8 counts as a character of its own.
std::size_t edit_distance(std::string_view a, std::string_view b);

/// Whether `candidate` is near enough to `word` to suggest: at most one edit per three
/// characters of the shorter of the two, and at least one allowed.
bool is_near(std::string_view word, std::string_view candidate);

/// Keeps the nearest candidate offered so far; the first one offered wins a tie.
class Nearest {
 public:
  explicit Nearest(std::string_view word);

  void offer(std::string_view candidate);
  /// The nearest near candidate; empty when none was near enough.
  std::string_view best() const noexcept { return best_; }

 private:
  std::u32string word_;
  std::string_view best_;
  std::size_t distance_ = 0;
};

}  // namespace vesk::args::inline VESK_ABI::detail
