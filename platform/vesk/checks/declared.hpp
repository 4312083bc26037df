#pragma once
// A check declared in a suite, as the runner and reports see it: its suite, its own name, the
// type or value it runs with; and the suites themselves, grouped by name.

#include <cstddef>
#include <string>
#include <string_view>
#include <typeinfo>

#include <vesk/abi.hpp>
#include <vesk/checks/location.hpp>
#include <vesk/checks/registry.hpp>

namespace vesk::checks::inline VESK_ABI {

namespace detail {

class Catalogue;
class Steps;

/// A suite's set-up and tear-down, run once per test process around its checks there.
struct SuiteHooks {
  void (*set_up)() = nullptr;
  void (*tear_down)() = nullptr;
};

/// The checks declared under one suite name, in any number of files, with one fixture type.
struct SuiteGroup {
  std::string name;
  const std::type_info* fixture = nullptr;  ///< none for suites without a fixture
  SuiteHooks hooks;
  SourceLocation where;   ///< where the name was first written
  std::size_t index = 0;  ///< among the program's suites, in declaration order
};

}  // namespace detail

class DeclaredCheck {
 public:
  DeclaredCheck(const DeclaredCheck&) = delete;
  DeclaredCheck& operator=(const DeclaredCheck&) = delete;
  virtual ~DeclaredCheck() = default;

  /// The suite's name: "QueueTest"; a typed suite's has its type's index, "PrimeTable/0".
  std::string_view suite() const noexcept { return group_->name; }
  /// The check's own name, without its suite and parameter: "Dequeue".
  std::string_view base_name() const noexcept { return base_name_; }
  /// A typed check's type, as the compiler names it; else empty.
  std::string_view type_param() const noexcept { return type_param_; }
  /// A parameterized check's value, as failure messages print it; else empty.
  std::string_view value_param() const noexcept { return value_param_; }

  const detail::SuiteGroup& group() const noexcept { return *group_; }

  /// Makes the fixture, runs the body and tears down, each a step of `steps`.
  virtual void run(detail::Steps& steps) const = 0;

 protected:
  DeclaredCheck() = default;

 private:
  friend class detail::Catalogue;

  const detail::SuiteGroup* group_ = nullptr;
  std::string base_name_;
  std::string type_param_;
  std::string value_param_;
};

/// A check's suite: the one it was declared in, else its name up to its last `.` (empty when
/// it has none).
std::string_view suite_of(const CheckEntry& entry) noexcept;

}  // namespace vesk::checks::inline VESK_ABI
