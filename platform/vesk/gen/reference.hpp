#pragma once
// A Markdown reference of a command tree, for reading on a forge or in an editor.

#include <string>
#include <string_view>

#include <vesk/abi.hpp>
#include <vesk/gen/tree.hpp>

namespace vesk::gen::inline VESK_ABI {

/// Every visible command in depth-first order: its description, usage line, subcommands (each
/// a link to its section), arguments and options. `regenerate`, when not empty, is the command
/// that writes the file, quoted in its preamble beside the word that a test keeps it current;
/// empty, the preamble only says where the text comes from.
std::string markdown_reference(const Tree& tree, std::string_view regenerate = {});

}  // namespace vesk::gen::inline VESK_ABI
