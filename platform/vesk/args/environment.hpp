#pragma once
// The environment variables a parse may fall back on. A parse reads none unless it is given
// them: the same vector then parses the same way wherever it runs.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include <vesk/abi.hpp>

namespace vesk::args::inline VESK_ABI {

/// A view of environment variables, borrowed: what it views must outlive it.
class Environment {
 public:
  /// No variables at all.
  constexpr Environment() noexcept = default;
  /// `NAME=value` entries up to a null pointer, as `environ` and the third parameter of `main`
  /// hold them.
  explicit Environment(const char* const* entries) noexcept
      : entries_(entries), from_(entries == nullptr ? From::none : From::entries) {}
  /// `NAME=value` entries.
  explicit Environment(std::span<const std::string_view> entries) noexcept
      : views_(entries), from_(From::views) {}
  /// The process's own variables, read when asked for (by `std::getenv`).
  static Environment process() noexcept {
    Environment env;
    env.from_ = From::process;
    return env;
  }

  /// The value of `name`; empty when it is not set. Of two entries for one name, the first.
  std::optional<std::string_view> find(std::string_view name) const noexcept;
  /// Whether it holds no variables for certain.
  constexpr bool is_none() const noexcept { return from_ == From::none; }

 private:
  enum class From : std::uint8_t { none, entries, views, process };

  const char* const* entries_ = nullptr;
  std::span<const std::string_view> views_;
  From from_ = From::none;
};

}  // namespace vesk::args::inline VESK_ABI
