/*
 * Elements are reached through one pointer, which leads either into the object itself or to a heap
 * block. Adding past the capacity moves them to a block at least twice as large, and shrinking
 * does not bring them back. Copies and moves set that pointer anew, since the source's may lead
 * into the source.
 */
#pragma once
// A vector that keeps its first N elements inside itself, so that the matches of an ordinary
// command line need no heap at all; longer ones spill to the heap.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>

#include <vesk/abi.hpp>

namespace vesk::args::inline VESK_ABI::detail {

template <class T, std::size_t N>
class SmallVector {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                "elements are moved by copying their bytes");

 public:
  SmallVector() noexcept = default;
  SmallVector(const SmallVector& other) { append(other.begin(), other.end()); }
  SmallVector(SmallVector&& other) noexcept { steal(other); }
  SmallVector& operator=(const SmallVector& other) {
    if (this != &other) {
      clear();
      append(other.begin(), other.end());
    }
    return *this;
  }
  SmallVector& operator=(SmallVector&& other) noexcept {
    if (this != &other) {
      // An inline source gives `steal` no block to put in `heap_`, so the old one must go here, or
      // a later move would take it for the elements' storage.
      heap_.reset();
      steal(other);
    }
    return *this;
  }
  ~SmallVector() = default;

  T* data() noexcept { return data_; }
  const T* data() const noexcept { return data_; }
  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  T* begin() noexcept { return data(); }
  T* end() noexcept { return data() + size_; }
  const T* begin() const noexcept { return data(); }
  const T* end() const noexcept { return data() + size_; }
  T& operator[](std::size_t i) noexcept { return data_[i]; }
  const T& operator[](std::size_t i) const noexcept { return data_[i]; }
  T& back() noexcept { return data_[size_ - 1]; }
  const T& back() const noexcept { return data_[size_ - 1]; }

  void push_back(const T& value) {
    if (size_ == capacity_) grow(capacity_ * 2);
    data_[size_++] = value;
  }
  void append(const T* first, const T* last) {
    const auto n = static_cast<std::size_t>(last - first);
    // With capacity 4 and 3 elements, adding 2 grows to 8 and adding 10 grows to 13.
    if (size_ + n > capacity_) grow(std::max(capacity_ * 2, size_ + n));
    // An empty range may be two null pointers, which `memcpy` must not get even for zero bytes.
    if (n != 0) std::memcpy(data() + size_, first, n * sizeof(T));
    size_ += n;
  }
  /// Keeps the first `n` elements.
  void truncate(std::size_t n) noexcept { size_ = std::min(size_, n); }
  void clear() noexcept { size_ = 0; }

 private:
  void grow(std::size_t capacity) {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    auto bigger = std::make_unique_for_overwrite<std::byte[]>(capacity * sizeof(T));
    if (size_ != 0) std::memcpy(bigger.get(), data(), size_ * sizeof(T));
    // Only after the copy, since this frees the block `data_` may still lead to; an allocation
    // that throws above leaves the vector unchanged.
    heap_ = std::move(bigger);
    data_ = reinterpret_cast<T*>(heap_.get());
    capacity_ = capacity;
  }
  void steal(SmallVector& other) noexcept {
    size_ = other.size_;
    capacity_ = other.capacity_;
    if (other.heap_) {
      heap_ = std::move(other.heap_);
      data_ = reinterpret_cast<T*>(heap_.get());
    } else {
      data_ = inline_data();
      if (size_ != 0) std::memcpy(inline_, other.inline_, size_ * sizeof(T));
    }
    // The source returns to its inline bytes, empty and ready to be filled again.
    other.data_ = other.inline_data();
    other.size_ = 0;
    other.capacity_ = N;
  }
  // Byte arrays begin the lifetime of the trivially copyable elements written into them.
  T* inline_data() noexcept { return reinterpret_cast<T*>(inline_); }

  std::unique_ptr<std::byte[]> heap_;
  // Leads to `inline_` exactly while `heap_` is null.
  T* data_ = inline_data();
  std::size_t size_ = 0;
  std::size_t capacity_ = N;
  alignas(T) std::byte inline_[N * sizeof(T)];
};

}  // namespace vesk::args::inline VESK_ABI::detail
