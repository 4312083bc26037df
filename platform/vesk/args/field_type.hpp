#pragma once
// Field types: what a member of each type is as an argument (`FieldType`), and how a value is
// read into it and rendered back. Rows and conversion ask this, never the member's type itself.

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <vesk/abi.hpp>
#include <vesk/args/detail/reader.hpp>
#include <vesk/args/render.hpp>
#include <vesk/args/value.hpp>

namespace vesk::args::inline VESK_ABI {

/// `FieldType<T>`: `value_type` (what one value is read as), `multiple` (a list), `required`
/// (must be given unless defaulted), `must_have` (a member left without a value is an error),
/// `set` (one value into the member) and `render`. For a type no value type reads, `supported`
/// is false: binding a member of it is refused with one message (in `Field`), and the
/// stand-ins below keep the rest quiet.
template <class T>
struct FieldType {
  static constexpr bool supported = false;
  using value_type = std::string;
  static constexpr bool multiple = false;
  static constexpr bool required = false;
  static constexpr bool must_have = false;
  static void set(T&, const RawValue&) {}
  static void render(std::string&, const T&) {}
};

/// One value that must be there (a flag always is: false unless given).
template <Value T>
struct FieldType<T> {
  static constexpr bool supported = true;
  using value_type = T;
  static constexpr bool multiple = false;
  static constexpr bool required = !std::is_same_v<T, bool>;
  static constexpr bool must_have = true;
  static void set(T& out, const RawValue& value) { detail::Convert<T>::assign(out, value); }
  static void render(std::string& out, const T& value) { render_to(out, value); }
};

/// One value or none.
template <Value T>
struct FieldType<std::optional<T>> {
  static constexpr bool supported = true;
  using value_type = T;
  static constexpr bool multiple = false;
  static constexpr bool required = false;
  static constexpr bool must_have = false;
  static void set(std::optional<T>& out, const RawValue& value);
  static void render(std::string& out, const std::optional<T>& value) { render_to(out, value); }
};

/// Any number of values, in command-line order; `required` on the row asks for at least one.
template <Value T>
struct FieldType<std::vector<T>> {
  static constexpr bool supported = true;
  using value_type = T;
  static constexpr bool multiple = true;
  static constexpr bool required = false;
  static constexpr bool must_have = false;
  static void set(std::vector<T>& out, const RawValue& value);
  static void render(std::string& out, const std::vector<T>& value) { render_to(out, value); }
};

// Out of class, so that the types most members have can be set through one copy compiled in the
// library (below) instead of one inlined in every row of every unit that converts records.
template <Value T>
void FieldType<std::optional<T>>::set(std::optional<T>& out, const RawValue& value) {
  detail::Convert<T>::assign(out.emplace(), value);
}

template <Value T>
void FieldType<std::vector<T>>::set(std::vector<T>& out, const RawValue& value) {
  detail::Convert<T>::assign(out.emplace_back(), value);
}

extern template struct FieldType<std::optional<std::string>>;
extern template struct FieldType<std::vector<std::string>>;

}  // namespace vesk::args::inline VESK_ABI
