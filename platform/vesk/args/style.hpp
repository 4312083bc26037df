#pragma once
// How help and error texts are laid out where they are shown.

#include <cstddef>

#include <vesk/abi.hpp>

namespace vesk::args::inline VESK_ABI {

/// The layout of help and error texts. The defaults give the plain form that scripts and
/// files see; a front end that writes to a terminal passes its width and whether to style.
struct Style {
  std::size_t width = 100;  ///< columns to wrap at
  bool color = false;       ///< bold, underlined and coloured words, by ANSI escapes
};

}  // namespace vesk::args::inline VESK_ABI
