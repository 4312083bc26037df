#pragma once
// The argument vectors the parse checks parse, taken from the checks themselves.

#include <string>
#include <vector>

namespace vesk::bench {

struct CheckVector {
  std::string check;               ///< the check's name
  std::vector<std::string> words;  ///< element 0 is the program name
};

/// One vector per check that parses (47 of the 48), in source order.
const std::vector<CheckVector>& check_vectors();

}  // namespace vesk::bench
