/*
 * Decides the width and colour of text written to a file descriptor, from the environment and the
 * descriptor itself. The width is looked up for a terminal only; otherwise the default in Style
 * stays.
 */
#include "args/terminal.hpp"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include <sys/ioctl.h>
#include <unistd.h>

namespace vesk::args {

namespace {

// An unset variable and one equal to `off` both give false, so an empty NO_COLOR does not turn
// colour off.
bool set(const char* name, std::string_view off) {
  const char* value = std::getenv(name);
  return value != nullptr && std::string_view(value) != off;
}

std::size_t columns_of(int fd) noexcept {
  if (const char* text = std::getenv("COLUMNS")) {
    const std::string_view value(text);
    std::size_t columns = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), columns);
    // The whole text must be a positive number: 120 is taken, while 120x, 0 or an overflowing
    // number falls through to the window size.
    if (ec == std::errc{} && end == value.data() + value.size() && columns > 0) return columns;
  }
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return Style{}.width;
}

}  // namespace

Style terminal_style(int fd) noexcept {
  Style style;
  const bool terminal = ::isatty(fd) == 1;
  if (terminal) style.width = columns_of(fd);
  // NO_COLOR is tested first and so wins over CLICOLOR_FORCE.
  style.color = !set("NO_COLOR", "") && (terminal || set("CLICOLOR_FORCE", "0"));
  return style;
}

}  // namespace vesk::args
