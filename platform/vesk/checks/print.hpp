#pragma once
// How failure messages show values: text in double quotes with every hidden character spelled
// out, `Some(x)` or `None`, `[a, b]`, `{k: v}`, `(a, b)`, numbers, `true` and `false`, and any
// other type through its `Printer` specialisation or its `operator<<`.

#include <concepts>
#include <cstddef>
#include <cstring>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include <vesk/abi.hpp>

namespace vesk::checks::inline VESK_ABI {

/// How a type prints, where its `operator<<` does not say it (or it has none):
///
///     template <>
///     struct vesk::checks::Printer<Money> {
///       static void print(std::string& out, const Money& money) {
///         out += std::to_string(money.cents) + " cents";
///       }
///     };
///
/// Declare it before the checks that print the type. A specialisation wins over everything else.
template <class T>
struct Printer;

template <class T>
void print_to(std::string& out, const T& value);

/// `value` as failure messages show it.
template <class T>
std::string printed(const T& value) {
  std::string out;
  print_to(out, value);
  return out;
}

namespace detail {

void print_text(std::string& out, std::string_view text);
void print_char(std::string& out, char c);
void print_number(std::string& out, long long value);
void print_number(std::string& out, unsigned long long value);
void print_number(std::string& out, float value);
void print_number(std::string& out, double value);
void print_number(std::string& out, long double value);
void print_pointer(std::string& out, const volatile void* pointer);
/// Appends what `write` puts on a stream for `value`.
void print_streamed(std::string& out, void (*write)(std::ostream&, const void*), const void* value);

template <class T>
concept specialised = requires(std::string& out, const T& value) {
  Printer<T>::print(out, value);
};

template <class T>
concept char_type = std::same_as<T, char> || std::same_as<T, wchar_t> || std::same_as<T, char8_t> ||
    std::same_as<T, char16_t> || std::same_as<T, char32_t>;

// Text: anything that reads as a std::string_view, and std::filesystem::path, which gives its
// text through `native()` (it is a range of paths, which would never end as a list).
template <class T>
concept text_like = std::is_convertible_v<const T&, std::string_view> || requires(const T& value) {
  { value.native() } -> std::convertible_to<std::string_view>;
  value.filename();
};

template <class T>
concept streamable = requires(std::ostream& stream, const T& value) {
  stream << value;
};

template <class T>
concept choice_enum = std::is_enum_v<T> && requires(T value) {
  { choices_of(value) } -> std::convertible_to<std::span<const std::string_view>>;
};

template <class T>
constexpr bool is_optional = false;
template <class T>
constexpr bool is_optional<std::optional<T>> = true;

template <class T>
concept tuple_like = requires {
  std::tuple_size<T>::value;
};

template <class T>
concept sequence = requires(const T& value) {
  value.begin();
  value.end();
};

template <class T>
concept associative = sequence<T> && requires {
  typename T::key_type;
};

template <class T>
concept mapping = associative<T> && requires {
  typename T::mapped_type;
};

template <class Range>
void print_elements(std::string& out, const Range& range, char open, char close) {
  out += open;
  bool first = true;
  for (const auto& element : range) {
    if (!first) out += ", ";
    first = false;
    if constexpr (mapping<Range>) {
      print_to(out, element.first);
      out += ": ";
      print_to(out, element.second);
    } else {
      print_to(out, element);
    }
  }
  out += close;
}

// Stands in the static_assert that refuses a type no rule prints.
template <class T>
constexpr bool unprintable = false;

/// Whether `print_to` prints a `T` rather than refusing it, elements included.
template <class T>
consteval bool printable() {
  if constexpr (specialised<T> || text_like<T> || std::is_arithmetic_v<T> || std::is_pointer_v<T> ||
                std::is_enum_v<T> || std::is_same_v<T, std::nullptr_t> ||
                std::is_same_v<T, std::nullopt_t> || streamable<T>) {
    return true;
  } else if constexpr (std::is_array_v<T>) {
    return printable<std::remove_cv_t<std::remove_extent_t<T>>>();
  } else if constexpr (is_optional<T>) {
    return printable<typename T::value_type>();
  } else if constexpr (mapping<T>) {
    return printable<typename T::key_type>() && printable<typename T::mapped_type>();
  } else if constexpr (sequence<T>) {
    return printable<std::remove_cvref_t<decltype(*std::declval<const T&>().begin())>>();
  } else if constexpr (tuple_like<T>) {
    return []<std::size_t... I>(std::index_sequence<I...>) {
      return (printable<std::remove_cvref_t<std::tuple_element_t<I, T>>>() && ...);
    }
    (std::make_index_sequence<std::tuple_size_v<T>>{});
  } else {
    return false;
  }
}

}  // namespace detail

/// Appends `value` as failure messages show it.
template <class T>
void print_to(std::string& out, const T& value) {
  if constexpr (detail::specialised<T>) {
    Printer<T>::print(out, value);
  } else if constexpr (std::is_array_v<T> &&
                       detail::char_type<std::remove_cv_t<std::remove_extent_t<T>>>) {
    // A character array holds text up to its first NUL, and need not hold one.
    if constexpr (std::is_same_v<std::remove_cv_t<std::remove_extent_t<T>>, char>) {
      const auto* nul = static_cast<const char*>(std::memchr(value, '\0', std::extent_v<T>));
      const std::size_t size = nul == nullptr ? std::extent_v<T> : std::size_t(nul - value);
      detail::print_text(out, std::string_view(value, size));
    } else {
      detail::print_elements(out, value, '[', ']');
    }
  } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
    out += "nullptr";
  } else if constexpr (std::is_pointer_v<T> &&
                       std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, char>) {
    if (value == nullptr) {
      out += "nullptr";
    } else {
      detail::print_text(out, value);
    }
  } else if constexpr (detail::text_like<T>) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      detail::print_text(out, value);
    } else {
      detail::print_text(out, value.native());
    }
  } else if constexpr (std::is_same_v<T, bool>) {
    out += value ? "true" : "false";
  } else if constexpr (std::is_same_v<T, char>) {
    detail::print_char(out, value);
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    detail::print_number(out, static_cast<long long>(value));
  } else if constexpr (std::is_integral_v<T>) {
    detail::print_number(out, static_cast<unsigned long long>(value));
  } else if constexpr (std::is_floating_point_v<T>) {
    detail::print_number(out, value);
  } else if constexpr (std::is_pointer_v<T>) {
    if constexpr (std::is_function_v<std::remove_pointer_t<T>>) {
      detail::print_pointer(out, reinterpret_cast<const volatile void*>(value));
    } else {
      detail::print_pointer(out, value);
    }
  } else if constexpr (std::is_same_v<T, std::nullopt_t>) {
    out += "None";
  } else if constexpr (detail::is_optional<T>) {
    if (!value) {
      out += "None";
    } else {
      out += "Some(";
      print_to(out, *value);
      out += ')';
    }
  } else if constexpr (detail::choice_enum<T>) {
    const std::span<const std::string_view> names = choices_of(value);
    const auto index = static_cast<std::size_t>(value);
    if (index < names.size()) {
      out += names[index];
    } else {
      print_to(out, static_cast<std::underlying_type_t<T>>(value));
    }
  } else if constexpr (std::is_enum_v<T> && !detail::streamable<T>) {
    print_to(out, static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (detail::streamable<T>) {
    detail::print_streamed(
        out, [](std::ostream& stream, const void* v) { stream << *static_cast<const T*>(v); },
        &value);
  } else if constexpr (detail::sequence<T> || std::is_array_v<T>) {
    if constexpr (detail::associative<T>) {
      detail::print_elements(out, value, '{', '}');
    } else {
      detail::print_elements(out, value, '[', ']');
    }
  } else if constexpr (detail::tuple_like<T>) {
    out += '(';
    std::apply(
        [&out](const auto&... element) {
          std::size_t index = 0;
          [[maybe_unused]] const auto one = [&out, &index](const auto& e) {
            if (index++ != 0) out += ", ";
            print_to(out, e);
          };
          (one(element), ...);
        },
        value);
    out += ')';
  } else {
    static_assert(detail::unprintable<T>,
                  "vesk::checks cannot print this type: give it an operator<< or specialise "
                  "vesk::checks::Printer for it");
  }
}

}  // namespace vesk::checks::inline VESK_ABI
