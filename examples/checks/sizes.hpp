#pragma once
// Sizes as people write them: "512", "10k", "3M", "1G" (powers of 1024).

#include <cstdint>
#include <optional>
#include <string_view>

namespace sizes {

/// The number of bytes `text` names; nothing when it names none or more than 64 bits hold.
std::optional<std::uint64_t> parse_size(std::string_view text);

}  // namespace sizes
