#pragma once
// A named set of argument ids.

#include <span>
#include <string_view>

#include <vesk/abi.hpp>

namespace vesk::args::inline VESK_ABI {

/// A group of argument ids. With `multiple` off at most one member may be given; with
/// `required` on at least one must be. With the defaults (several allowed, not required) the
/// group imposes no rule and only names its members.
class Group {
 public:
  constexpr explicit Group(std::string_view id) noexcept : id_(id) {}

  [[nodiscard]] constexpr Group members(std::span<const std::string_view> ids) const noexcept {
    Group g = *this;
    g.members_ = ids;
    return g;
  }
  [[nodiscard]] constexpr Group multiple(bool on) const noexcept {
    Group g = *this;
    g.multiple_ = on;
    return g;
  }
  [[nodiscard]] constexpr Group required(bool on) const noexcept {
    Group g = *this;
    g.required_ = on;
    return g;
  }

  constexpr std::string_view id() const noexcept { return id_; }
  constexpr std::span<const std::string_view> members() const noexcept { return members_; }
  constexpr bool is_multiple() const noexcept { return multiple_; }
  constexpr bool is_required() const noexcept { return required_; }

 private:
  std::string_view id_;
  std::span<const std::string_view> members_;
  bool multiple_ = true;
  bool required_ = false;
};

}  // namespace vesk::args::inline VESK_ABI
