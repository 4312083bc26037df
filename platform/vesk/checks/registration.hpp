#pragma once
// The program's registry: every check declared in a suite, in any file, joins it as the
// program starts, in declaration order; tables of checks can join too. `run_main(argc, argv)`
// runs it, so nothing lists the checks by hand.
//
//     // in any file: the table joins the registry
//     const bool added = vesk::checks::add_checks(vesk::checks::registry_of<kChecks>);
//
//     int main(int argc, char** argv) { return vesk::checks::run_main(argc, argv); }
//
// Or link `vesk::checks_main`, whose `main` is that one. Names must be unique across the
// program: duplicates are refused when the run starts, with where each was declared.

#include <span>

#include <vesk/abi.hpp>
#include <vesk/checks/registry.hpp>

namespace vesk::checks::inline VESK_ABI {

/// The program's checks, in the order they were declared.
std::span<const CheckEntry* const> registered_checks() noexcept;

/// The check the calling thread runs (its fixture, listeners and set-ups included); null on a
/// thread that runs none.
const CheckEntry* current_check() noexcept;

/// Adds the checks of a table (`registry_of<...>`) to the program's. Returns true, so that a
/// namespace-scope variable can do it as the program starts.
bool add_checks(std::span<const CheckEntry* const> table);

}  // namespace vesk::checks::inline VESK_ABI
