#pragma once
// Unified diffs of texts, for failure messages that compare texts of several lines.

#include <cstddef>
#include <string>
#include <string_view>

#include <vesk/abi.hpp>
#include <vesk/checks/expect.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

/// Whether `text` spans lines: it has a line break before its last character.
bool spans_lines(std::string_view text) noexcept;

/// The unified diff from `left` to `right` by lines: "--- " and `left_name`, "+++ " and
/// `right_name`, then hunks ("@@ -1,3 +1,4 @@", a count of 1 left out as diff leaves it out)
/// of changed lines with up to `context` unchanged lines around them, hidden characters in them
/// spelled out as in printed text, and "\ No newline at end of file" after a last line without
/// one. Lines joined by line breaks, with none at the end; empty when the texts are equal.
std::string unified_diff(std::string_view left, std::string_view right,
                         std::string_view left_name = "left", std::string_view right_name = "right",
                         std::size_t context = 3);

/// Adds a line break and the diff from `left` to `right` to `message` when both are texts (not
/// null pointers) and either spans lines.
void append_text_diff(std::string& message, TextArg left, TextArg right, std::string_view left_name,
                      std::string_view right_name);

}  // namespace vesk::checks::inline VESK_ABI::detail
