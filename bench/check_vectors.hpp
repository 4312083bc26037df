#pragma once
// The argument vectors the benchmarks parse: those of the parse checks, taken from the checks
// themselves, one for each command and argument they leave out, two refusals, and the words of
// long vectors.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::bench {

struct CheckVector {
  std::string check;               ///< the check's name
  std::vector<std::string> words;  ///< element 0 is the program name
};

/// One vector per check that parses (47 of the 48), in source order.
const std::vector<CheckVector>& check_vectors();

using Words = std::vector<std::string_view>;

/// One vector for each command, alias and argument the check vectors leave out, so that a peer
/// compared on both is held to the whole grammar. Test `bench.peer` checks that the two lists
/// together give every argument of every command on the command line.
const std::vector<Words>& other_vectors();

/// `vesk foobar`: an unknown command, refused.
const Words& unknown_command();
/// `vesk setup`: a missing argument, refused.
const Words& missing_argument();

/// `w1`, `w2`, ... `wN` for prefix 'w': the words of a long vector.
std::vector<std::string> numbered_words(char prefix, std::size_t n);

/// `vesk live amend-signoff doyle` and `message`: a long trailing list. It points into `message`.
std::vector<std::string_view> trailing_list_vector(const std::vector<std::string>& message);

/// `cli_parse` and `filters`: the runner's options with many filters. It points into `filters`.
std::vector<std::string_view> filters_vector(const std::vector<std::string>& filters);

}  // namespace vesk::bench
