#pragma once
// The one terminal policy of every front end: whether its text is coloured and how wide it is
// laid out, from where the text goes, the environment and the user's own choice.

#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>

#include <vesk/abi.hpp>
#include <vesk/args/style.hpp>

namespace vesk::args::inline VESK_ABI {

/// Colour as the policy decides (`automatic`), or as the user asked (`--color always|never`).
enum class ColorChoice : std::uint8_t { automatic, always, never };

inline constexpr std::string_view kColorChoices[] = {"auto", "always", "never"};
constexpr std::span<const std::string_view> choices_of(ColorChoice) noexcept {
  return kColorChoices;
}

/// Whether text written to `stream` is coloured. `always` and `never` decide alone. Otherwise,
/// first rule that applies: no colour while `NO_COLOR` is set and not empty; colour while
/// `CLICOLOR_FORCE` is set and not `0`, terminal or not; no colour off a terminal (or with no
/// stream), nor while `CLICOLOR` is `0`, nor while `TERM` is unset or `dumb`; else colour.
bool use_color(std::FILE* stream, ColorChoice choice = ColorChoice::automatic) noexcept;

/// The style for text written to `stream`: colour as `use_color` says; the width of a terminal
/// (`COLUMNS`, when a positive number, overrides the window's), else the plain width of
/// `Style{}`, so that files and scripts see the same layout everywhere.
Style terminal_style(std::FILE* stream, ColorChoice choice = ColorChoice::automatic) noexcept;

}  // namespace vesk::args::inline VESK_ABI
