#pragma once
// The C++ types an argument's values are read as: one trait per type, which says the kind of
// argument it is declared as and how a matched value becomes one.

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include <vesk/args/argument.hpp>

namespace vesk::args {

/// Where a value in the matches came from.
enum class ValueSource : std::uint8_t { command_line, default_value };

/// One value as the parser found it: the word, and for numbers, flags and choices the number
/// it stands for (for a choice, its position in the argument's list).
struct RawValue {
  std::string_view text;
  std::uint64_t number = 0;
};

/// An enumeration whose values are chosen by name: `choices_of(E{})`, found next to `E`, gives
/// the names in the order of the enumerators 0, 1, 2, ...
template <class E>
concept ChoiceEnum = std::is_enum_v<E> && requires {
  { choices_of(E{}) } -> std::convertible_to<std::span<const std::string_view>>;
};

/// `ValueType<T>`: `kind`, the declared kind of an argument read as `T`; `reads(arg)`, whether
/// a value of `arg` can be read as `T`; `from(value)`, the reading, and `assign(out, value)`,
/// the reading into an existing `T`. No definition: not a value.
template <class T>
struct ValueType;

template <>
struct ValueType<std::string> {
  static constexpr ValueKind kind = ValueKind::text;
  static constexpr bool reads(const Arg& a) noexcept { return a.kind() == ValueKind::text; }
  static std::string from(const RawValue& v) { return std::string(v.text); }
  static void assign(std::string& out, const RawValue& v) {
    // Appending to a cleared string takes the short path that assignment does not.
    out.clear();
    out.append(v.text);
  }
};

template <>
struct ValueType<std::filesystem::path> {
  static constexpr ValueKind kind = ValueKind::path;
  static constexpr bool reads(const Arg& a) noexcept {
    return a.kind() == ValueKind::path || a.kind() == ValueKind::text;
  }
  static std::filesystem::path from(const RawValue& v) { return std::filesystem::path(v.text); }
  static void assign(std::filesystem::path& out, const RawValue& v) { out = from(v); }
};

template <>
struct ValueType<std::uint64_t> {
  static constexpr ValueKind kind = ValueKind::u64;
  static constexpr bool reads(const Arg& a) noexcept { return a.is_number(); }
  static std::uint64_t from(const RawValue& v) noexcept { return v.number; }
  static void assign(std::uint64_t& out, const RawValue& v) noexcept { out = v.number; }
};

template <>
struct ValueType<std::uint32_t> {
  static constexpr ValueKind kind = ValueKind::u32;
  static constexpr bool reads(const Arg& a) noexcept { return a.kind() == ValueKind::u32; }
  static std::uint32_t from(const RawValue& v) noexcept {
    return static_cast<std::uint32_t>(v.number);
  }
  static void assign(std::uint32_t& out, const RawValue& v) noexcept { out = from(v); }
};

template <>
struct ValueType<bool> {
  static constexpr ValueKind kind = ValueKind::flag;
  static constexpr bool reads(const Arg& a) noexcept { return a.is_flag(); }
  static bool from(const RawValue& v) noexcept { return v.number != 0; }
  static void assign(bool& out, const RawValue& v) noexcept { out = v.number != 0; }
};

template <ChoiceEnum E>
struct ValueType<E> {
  static constexpr ValueKind kind = ValueKind::text;
  static constexpr std::span<const std::string_view> choices = choices_of(E{});
  static constexpr bool reads(const Arg& a) noexcept {
    return a.kind() == ValueKind::text && a.choices().data() == choices.data();
  }
  static E from(const RawValue& v) noexcept { return static_cast<E>(v.number); }
  static void assign(E& out, const RawValue& v) noexcept { out = from(v); }
};

}  // namespace vesk::args
