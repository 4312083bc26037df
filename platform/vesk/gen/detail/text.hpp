#pragma once
// The sentences the pages and the reference say about commands and arguments.

#include <string>
#include <string_view>
#include <vector>

#include <vesk/abi.hpp>
#include <vesk/args/argument.hpp>
#include <vesk/args/command.hpp>

namespace vesk::gen::inline VESK_ABI::detail {

/// The first sentence of `text`, for one-line descriptions: up to the first ". " outside
/// brackets, without its full stop.
std::string summary(std::string_view text);

/// What help leaves to the reader about an argument of `command`, as sentences: whether it
/// must be given, what its values must be, its default, whether it repeats, what it is refused
/// with.
std::vector<std::string> notes(const args::Command& command, const args::Arg& arg);

/// The argument's help text followed by its notes: one paragraph.
std::string explain(const args::Command& command, const args::Arg& arg);

}  // namespace vesk::gen::inline VESK_ABI::detail
