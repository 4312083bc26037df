#pragma once
// Help and usage texts, derived from the declarations alone.

#include <string>
#include <string_view>

#include <vesk/abi.hpp>
#include <vesk/args/command.hpp>
#include <vesk/args/style.hpp>

namespace vesk::args::inline VESK_ABI {

/// `Usage: PATH [OPTIONS] <ARG> [ARG] [COMMAND]`, without a line break. `path` is how the
/// command is invoked ("vesk live start"), shown by `text::shown_bare`.
std::string render_usage(const Command& command, std::string_view path, const Style& style = {});

/// The full help: about text, usage, then the Commands, Arguments and Options sections.
/// Ends with a line break.
std::string render_help(const Command& command, std::string_view path, const Style& style = {});

}  // namespace vesk::args::inline VESK_ABI
