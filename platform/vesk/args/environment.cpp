/*
 * Looks a variable up in the source the view was built over, scanning lists front to back, and
 * returns a view into that source, not a copy.
 */
#include <vesk/args/environment.hpp>

#include <cstdlib>
#include <string>

namespace vesk::args::inline VESK_ABI {

namespace {

// The value of `entry` when it is `name=value`.
std::optional<std::string_view> value_of(std::string_view entry, std::string_view name) {
  // The size test keeps `entry[name.size()]` in range. For `PATH`, `PATHEXT=x` fails at the `E`,
  // and `PATH=` gives an empty value, not an absent one.
  if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=')
    return entry.substr(name.size() + 1);
  return std::nullopt;
}

}  // namespace

std::optional<std::string_view> Environment::find(std::string_view name) const noexcept {
  // No name holds `=` or is empty: such a variable cannot be set.
  if (name.empty() || name.find('=') != std::string_view::npos) return std::nullopt;
  switch (from_) {
    case From::none:
      return std::nullopt;
    case From::entries:
      for (const char* const* e = entries_; *e != nullptr; ++e)
        if (const auto value = value_of(*e, name)) return value;
      return std::nullopt;
    case From::views:
      for (std::string_view entry : views_)
        if (const auto value = value_of(entry, name)) return value;
      return std::nullopt;
    case From::process: {
      // `getenv` needs a terminated string, which a view doesn't promise. A failed allocation
      // reads as not set, since nothing may escape a noexcept function.
      std::string key;
      try {
        key.assign(name);
      } catch (...) {
        return std::nullopt;
      }
      const char* value = std::getenv(key.c_str());
      if (value == nullptr) return std::nullopt;
      return std::string_view(value);
    }
  }
  return std::nullopt;
}

}  // namespace vesk::args::inline VESK_ABI
