#pragma once
// `--list`: the selected checks, by name or as JSON lines.

#include <vesk/abi.hpp>
#include <vesk/checks/detail/writer.hpp>
#include <vesk/checks/report.hpp>
#include <vesk/checks/selection.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

/// Writes the listing of `selection` in `format` (terse: the name lines only) and flushes.
void write_list(const Selection& selection, Format format, Writer& out);

}  // namespace vesk::checks::inline VESK_ABI::detail
