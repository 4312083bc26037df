#pragma once
// The argument vectors the benchmarks parse: those of the parse checks, taken from the checks
// themselves, and the words of long vectors.

#include <cstddef>
#include <string>
#include <vector>

namespace vesk::bench {

struct CheckVector {
  std::string check;               ///< the check's name
  std::vector<std::string> words;  ///< element 0 is the program name
};

/// One vector per check that parses (47 of the 48), in source order.
const std::vector<CheckVector>& check_vectors();

/// `w1`, `w2`, ... `wN` for prefix 'w': the words of a long vector.
std::vector<std::string> numbered_words(char prefix, std::size_t n);

}  // namespace vesk::bench
