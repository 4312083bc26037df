#pragma once
// How failures take the notes of the open contexts.

#include <string>

#include <vesk/abi.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

/// Adds a line per context open on the calling thread to `message`, outermost first.
void append_contexts(std::string& message);

}  // namespace vesk::checks::inline VESK_ABI::detail
