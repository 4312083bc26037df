#include <vesk/args/terminal.hpp>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include <sys/ioctl.h>
#include <unistd.h>

#include <vesk/args/detail/number.hpp>

namespace vesk::args {

namespace {

bool set(const char* name, std::string_view off) {
  const char* value = std::getenv(name);
  return value != nullptr && std::string_view(value) != off;
}

std::size_t columns_of(int fd) noexcept {
  if (const char* text = std::getenv("COLUMNS")) {
    const std::optional<std::uint64_t> columns = detail::read_unsigned(text);
    if (columns && *columns > 0) return static_cast<std::size_t>(*columns);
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
  style.color = !set("NO_COLOR", "") && (terminal || set("CLICOLOR_FORCE", "0"));
  return style;
}

}  // namespace vesk::args
