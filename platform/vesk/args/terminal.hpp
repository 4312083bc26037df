#pragma once
// The layout a front end gives help and errors, from where they are going.

#include <vesk/args/style.hpp>

namespace vesk::args {

/// The style for text written to the open file descriptor `fd`. On a terminal: its width
/// (`COLUMNS`, when a positive number, overrides the window size) and colour. Elsewhere the
/// plain form of `Style{}`, so that files and scripts see the same text everywhere. Colour is
/// never used while `NO_COLOR` is set to anything but the empty text; `CLICOLOR_FORCE` set to
/// anything but `0` turns it on where it would be off.
Style terminal_style(int fd) noexcept;

}  // namespace vesk::args
