/*
 * Counts the edits between two words and keeps the closest acceptable candidate for a given word.
 * Text becomes code points first, so a character of several bytes costs one edit rather than one
 * per byte. `is_near` and `Nearest` share one tolerance, while `edit_distance` gives the plain
 * count without a limit.
 */
#include <vesk/args/detail/suggest.hpp>

#include <algorithm>
#include <optional>
#include <vector>

#include <vesk/text/utf8.hpp>

namespace vesk::args::inline VESK_ABI::detail {

namespace {

// Each byte that begins no well-formed sequence stands for itself, apart from every character.
constexpr char32_t kStrayByte = 0x110000;

std::u32string characters_of(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const text::Decoded step = text::decode_one(text.substr(i));
    // The cast keeps a negative `char` from pulling the sum down among real code points: byte 0xFF
    // becomes 0x1100FF.
    out += step.valid ? step.code_point : kStrayByte + static_cast<unsigned char>(text[i]);
    i += step.length;
  }
  return out;
}

std::size_t distance(std::u32string_view a, std::u32string_view b) {
  // Three rows of the classic table: the one before the previous is needed for swaps.
  std::vector<std::size_t> before(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
      // Swapped neighbours cost one edit: "ab" to "ba" takes `before[0] + 1`, which is 1, where
      // two replacements would cost 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        current[j] = std::min(current[j], before[j - 2] + 1);
    }
    // After both swaps `previous` holds the row just filled and `current` the oldest one, free to
    // be overwritten; hence the result is read from `previous`.
    std::swap(before, previous);
    std::swap(previous, current);
  }
  return previous[b.size()];
}

// The distance, or nothing when it exceeds what `is_near` allows.
std::optional<std::size_t> near_distance(std::u32string_view word, std::u32string_view candidate) {
  // One edit per three characters of the shorter word, but at least one: lengths 7 and 9 allow 2.
  const std::size_t allowed = std::max<std::size_t>(1, std::min(word.size(), candidate.size()) / 3);
  const std::size_t gap = word.size() > candidate.size() ? word.size() - candidate.size()
                                                         : candidate.size() - word.size();
  if (gap > allowed) return std::nullopt;  // also keeps a huge word cheap
  const std::size_t edits = distance(word, candidate);
  if (edits > allowed) return std::nullopt;
  return edits;
}

}  // namespace

std::size_t edit_distance(std::string_view a, std::string_view b) {
  return distance(characters_of(a), characters_of(b));
}

bool is_near(std::string_view word, std::string_view candidate) {
  return near_distance(characters_of(word), characters_of(candidate)).has_value();
}

Nearest::Nearest(std::string_view word) : word_(characters_of(word)) {}

void Nearest::offer(std::string_view candidate) {
  if (candidate.empty()) return;
  const std::optional<std::size_t> edits = near_distance(word_, characters_of(candidate));
  // On a tie the candidate offered first stays. An empty `best_` means none was accepted yet,
  // which is why empty candidates are turned away above.
  if (edits && (best_.empty() || *edits < distance_)) {
    best_ = candidate;
    distance_ = *edits;
  }
}

}  // namespace vesk::args::inline VESK_ABI::detail
