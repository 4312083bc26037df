#pragma once
// The iterator of the views of view.hpp: a copy of the view, which is small, and a position in
// it. The view says what is at a position (`at`) and which position follows (`after`), so the
// iterator outlives the view it came from.

#include <cstddef>
#include <iterator>

#include <vesk/abi.hpp>

namespace vesk::args::inline VESK_ABI::detail {

template <class View, class T>
class ViewIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = T;
  using difference_type = std::ptrdiff_t;
  using pointer = const T*;
  using reference = const T&;

  constexpr ViewIterator() noexcept = default;
  constexpr ViewIterator(View view, std::size_t index) noexcept : view_(view), index_(index) {}

  constexpr const T& operator*() const noexcept { return view_.at(index_); }
  constexpr const T* operator->() const noexcept { return &view_.at(index_); }
  constexpr ViewIterator& operator++() noexcept {
    index_ = view_.after(index_);
    return *this;
  }
  constexpr ViewIterator operator++(int) noexcept {
    ViewIterator before = *this;
    ++*this;
    return before;
  }
  constexpr bool operator==(const ViewIterator& other) const noexcept {
    return index_ == other.index_;
  }

 private:
  View view_{};
  std::size_t index_ = 0;
};

}  // namespace vesk::args::inline VESK_ABI::detail
