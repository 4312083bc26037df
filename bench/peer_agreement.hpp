#pragma once
// Whether the CLI11 peer answers as the project does: the comparison is only fair when both
// parsers give the same answers.

#include <string>
#include <vector>

namespace vesk::bench::cli11_peer {

/// Where the peer answers otherwise than the project, one line each: a different record (in
/// its rendered form) for a check vector or one of the other vectors, a refusal where the
/// project accepts, or an acceptance where it refuses. Empty when they agree.
std::vector<std::string> disagreements();

}  // namespace vesk::bench::cli11_peer
