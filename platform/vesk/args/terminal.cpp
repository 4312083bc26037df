/*
 * Resolves a stream to a terminal descriptor, then derives colour and width from it, with -1
 * standing for no terminal. The environment is read anew on each call, so a changed variable takes
 * effect at the next one. Colour and width are settled independently of each other.
 */
#include <vesk/args/terminal.hpp>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include <sys/ioctl.h>
#include <unistd.h>

#include <vesk/args/detail/number.hpp>

namespace vesk::args::inline VESK_ABI {

namespace {

// The variable's value; nothing when it is unset.
std::optional<std::string_view> variable(const char* name) noexcept {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string_view(value);
}

// The descriptor of a terminal `stream` writes to; -1 when it writes to none.
int terminal_of(std::FILE* stream) noexcept {
  if (stream == nullptr) return -1;
  const int fd = ::fileno(stream);
  return fd >= 0 && ::isatty(fd) == 1 ? fd : -1;
}

bool colored(int terminal, ColorChoice choice) noexcept {
  switch (choice) {
    case ColorChoice::always:
      return true;
    case ColorChoice::never:
      return false;
    case ColorChoice::automatic:
      break;
  }
  if (const auto no_color = variable("NO_COLOR"); no_color && !no_color->empty()) return false;
  // Set but empty also forces colour, since only the exact text `0` is excluded.
  if (const auto force = variable("CLICOLOR_FORCE"); force && *force != "0") return true;
  // An unset `CLICOLOR` is an empty optional, which differs from "0" and so does not turn colour
  // off.
  if (terminal < 0 || variable("CLICOLOR") == "0") return false;
  const auto term = variable("TERM");
  return term && *term != "dumb";
}

std::size_t columns_of(int terminal) noexcept {
  if (const auto text = variable("COLUMNS")) {
    const std::optional<std::uint64_t> columns = detail::read_unsigned(*text);
    // A zero, or text that does not read as a number, falls through to the window's size.
    if (columns && *columns > 0) return static_cast<std::size_t>(*columns);
  }
  winsize size{};
  // The call can succeed and still report 0 columns; the default width of 100 then applies.
  if (::ioctl(terminal, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return Style{}.width;
}

}  // namespace

bool use_color(std::FILE* stream, ColorChoice choice) noexcept {
  return colored(terminal_of(stream), choice);
}

Style terminal_style(std::FILE* stream, ColorChoice choice) noexcept {
  const int terminal = terminal_of(stream);
  Style style;
  if (terminal >= 0) style.width = columns_of(terminal);
  // Asked even when `terminal` is -1, because `always` or `CLICOLOR_FORCE` can colour text that
  // goes to a file.
  style.color = colored(terminal, choice);
  return style;
}

}  // namespace vesk::args::inline VESK_ABI
