#pragma once
// Lists of values for parameterized suites, made the ways GoogleTest's generators make them.
//
//     range(0, 10, 3)                       // {0, 3, 6, 9}: from, up to (not including), step
//     bools()                               // {false, true}
//     combine(bools(), std::vector{1, 10})  // {(false, 1), (false, 10), (true, 1), (true, 10)}
//     values_in(words)                      // any range's elements

#include <cstddef>
#include <ranges>
#include <tuple>
#include <utility>
#include <vector>

#include <vesk/abi.hpp>

namespace vesk::checks::inline VESK_ABI {

/// `from`, `from + step`, ... while below `to`.
template <class T, class Step = T>
std::vector<T> range(T from, T to, Step step = 1) {
  std::vector<T> values;
  for (T value = from; value < to; value = static_cast<T>(value + step)) values.push_back(value);
  return values;
}

/// `false` and `true`.
inline std::vector<bool> bools() {
  return {false, true};
}

/// The elements of `values`, in their order.
template <std::ranges::input_range R>
std::vector<std::ranges::range_value_t<R>> values_in(const R& values) {
  return {std::ranges::begin(values), std::ranges::end(values)};
}

namespace detail {
template <class... T, std::size_t... I>
std::tuple<T...> pick(const std::tuple<const std::vector<T>&...>& lists, const std::size_t* index,
                      std::index_sequence<I...>) {
  return std::tuple<T...>{std::get<I>(lists)[index[I]]...};
}
}  // namespace detail

/// Every combination of one value from each list, the last list's value changing fastest.
template <class... T>
std::vector<std::tuple<T...>> combine(const std::vector<T>&... lists) {
  const std::size_t sizes[] = {lists.size()...};
  const std::size_t count = (std::size_t{1} * ... * lists.size());
  const std::tuple<const std::vector<T>&...> all_lists(lists...);
  std::vector<std::tuple<T...>> all;
  all.reserve(count);
  for (std::size_t n = 0; n < count; ++n) {
    // The n-th combination: n read as a number whose digits index the lists, the last lowest.
    std::size_t index[sizeof...(T)];
    std::size_t rest = n;
    for (std::size_t i = sizeof...(T); i-- > 0;) {
      index[i] = rest % sizes[i];
      rest /= sizes[i];
    }
    all.push_back(detail::pick(all_lists, index, std::index_sequence_for<T...>{}));
  }
  return all;
}

}  // namespace vesk::checks::inline VESK_ABI
