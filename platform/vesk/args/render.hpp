#pragma once
// The textual form of values, as records render them: text in double quotes with escapes,
// `Some(x)` or `None`, `[a, b]`, `true`, decimal numbers, durations as they are written.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <vesk/abi.hpp>
#include <vesk/args/detail/reader.hpp>
#include <vesk/args/value.hpp>

namespace vesk::args::inline VESK_ABI {

/// Text in double quotes, with every character a reader could miss spelled out.
void render_to(std::string& out, std::string_view text);
void render_to(std::string& out, const std::string& text);
void render_to(std::string& out, const char* text);
/// A path renders like text; bytes that are not UTF-8 render as `\xhh`.
void render_to(std::string& out, const std::filesystem::path& path);
void render_to(std::string& out, bool value);
void render_to(std::string& out, std::uint64_t value);
void render_to(std::string& out, std::uint32_t value);
void render_to(std::string& out, std::int64_t value);
/// The shortest decimal form that reads back as the same number.
void render_to(std::string& out, double value);
void render_to(std::string& out, float value);

/// The other integer types, in decimal.
template <detail::WholeNumber T>
void render_to(std::string& out, T value) {
  if constexpr (std::is_signed_v<T>)
    render_to(out, static_cast<std::int64_t>(value));
  else
    render_to(out, static_cast<std::uint64_t>(value));
}

/// `1h30m`, `250ms`, `0s`: as a duration argument is written.
template <class Rep, class Period>
void render_to(std::string& out, std::chrono::duration<Rep, Period> value) {
  const detail::Bound count = detail::Bound::of(value.count());
  detail::append_duration(out, count.negative, count.magnitude, detail::tick_nanoseconds<Period>);
}

/// A program's own type, by its `ValueType<T>::render`.
template <class T>
requires requires(std::string& out, const T& value) {
  ValueType<T>::render(out, value);
}
void render_to(std::string& out, const T& value) {
  ValueType<T>::render(out, value);
}

/// A chosen value renders as its name.
template <ChoiceEnum E>
void render_to(std::string& out, E value) {
  out += ValueType<E>::choices[static_cast<std::size_t>(value)];
}

namespace detail {

/// `Some(value)` or `None`, the value written by `render_value(out, value)`: a set held in an
/// optional member renders so too, through its table.
template <class T, class F>
void render_optional(std::string& out, const std::optional<T>& value, F render_value) {
  if (!value) {
    out += "None";
    return;
  }
  out += "Some(";
  render_value(out, *value);
  out += ')';
}

}  // namespace detail

/// `Some(value)` or `None`.
template <class T>
void render_to(std::string& out, const std::optional<T>& value) {
  detail::render_optional(out, value, [](std::string& o, const T& v) { render_to(o, v); });
}

namespace detail {

/// One row of a record's rendering: its id, where its member is, and how a value of the
/// member's type renders. The renderers are made once per member type, not once per row.
struct RenderedRow {
  std::string_view id;
  const void* (*member)(const void* record);
  void (*render)(std::string& out, const void* value);
};

/// `name`, or `name { id: value, ... }`.
void render_rows(std::string& out, std::string_view name, std::span<const RenderedRow> rows,
                 const void* record);

}  // namespace detail

/// `[a, b]`, `[]` when empty.
template <class T>
void render_to(std::string& out, const std::vector<T>& values) {
  out += '[';
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i != 0) out += ", ";
    render_to(out, values[i]);
  }
  out += ']';
}

}  // namespace vesk::args::inline VESK_ABI
