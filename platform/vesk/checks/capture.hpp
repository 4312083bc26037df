#pragma once
// Output of a running check: captured per check and shown with its failure, or passed straight
// through with `--nocapture`.

#include <ostream>

#include <vesk/abi.hpp>

namespace vesk::checks::inline VESK_ABI {

/// The stream a check writes its diagnostics to. Inside a check it is that check's own capture
/// buffer (or standard output of the run with `--nocapture`); outside any check, std::cout.
/// Each check thread has its own; do not hand it to another thread.
std::ostream& output() noexcept;

}  // namespace vesk::checks::inline VESK_ABI
