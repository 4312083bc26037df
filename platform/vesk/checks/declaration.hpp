#pragma once
// What the suite templates share: a check body that may capture, the fixture protocol, and the
// entry into the program's registry. The templates stay small; the registry is compiled once.

#include <concepts>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include <vesk/abi.hpp>
#include <vesk/checks/check.hpp>
#include <vesk/checks/declared.hpp>
#include <vesk/checks/name.hpp>
#include <vesk/checks/steps.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

template <class F, class... A>
concept function_like = requires(F body) {
  static_cast<void (*)(A...)>(body);
};

/// A check's body: a function, or a callable holding what it captured. Rows are made of these
/// by the thousand, so a body that captures nothing becomes a function while compiling, and
/// none needs destroying: what a body captured lives as long as the program's registry.
template <class... A>
class Body {
 public:
  Body(void (*function)(A...)) noexcept : function_(function) {}

  template <class F>
  requires function_like<F, A...>
  consteval Body(F body) : function_(body) {}

  template <class F>
  requires(!function_like<F, A...>) && requires(const F& body, A... args) { body(args...); }
  Body(F body)
      : held_(new const F(std::move(body))),
        call_([](const void* held, A... args) { (*static_cast<const F*>(held))(args...); }) {}

  void operator()(A... args) const {
    if (function_ != nullptr) {
      function_(args...);
    } else {
      call_(held_, args...);
    }
  }

 private:
  void (*function_)(A...) = nullptr;
  const void* held_ = nullptr;
  void (*call_)(const void*, A...) = nullptr;
};

/// One row of a suite: a name, a body taking `A...`, settings. An aggregate, so that the
/// compilers place the name where its literal stands.
template <class... A>
struct CheckRow {
  Name name;
  Body<A...> body;
  CheckSettings settings = {};
};

// The fixture protocol: every member is optional.
template <class F>
concept has_set_up = requires(F& fixture) {
  fixture.set_up();
};
template <class F>
concept has_tear_down = requires(F& fixture) {
  fixture.tear_down();
};
template <class F>
concept has_suite_set_up = requires {
  F::set_up_suite();
};
template <class F>
concept has_suite_tear_down = requires {
  F::tear_down_suite();
};

template <class F>
SuiteHooks suite_hooks_of() noexcept {
  SuiteHooks hooks;
  if constexpr (has_suite_set_up<F>) hooks.set_up = [] { F::set_up_suite(); };
  if constexpr (has_suite_tear_down<F>) hooks.tear_down = [] { F::tear_down_suite(); };
  return hooks;
}

/// The suite named `name` (`fixture` is its fixture type, or none), made on first use and
/// placed at `where`. A name declared again joins the checks already there; with another
/// fixture type it is refused when the run starts.
const SuiteGroup& declare_suite(std::string_view name, const std::type_info* fixture,
                                SuiteHooks hooks, const SourceLocation& where);

/// Where messages place a suite: at its first row (its name has no position of its own).
template <class Row>
SourceLocation suite_position(std::initializer_list<Row> rows) {
  return rows.size() != 0 ? rows.begin()->name.where() : SourceLocation{};
}

/// What names a declared check and places it.
struct Declaration {
  const SuiteGroup* suite = nullptr;
  const Name* row = nullptr;  ///< the row's name, and where it stands
  std::string_view suffix;    ///< after the row's name: "/3" for a parameter
  const CheckSettings* settings = nullptr;
  std::string type_param;
  std::string value_param;
};

/// Adds `check` to the program's checks as "SUITE.ROWSUFFIX", in declaration order.
void declare_check(std::unique_ptr<DeclaredCheck> check, Declaration declaration);

/// Makes `F` with `make`, runs `set_up`, the body and `tear_down`, then destroys it, each a
/// step of its own: the body runs only after a complete set-up, the tear-down whenever the
/// fixture was made. The fixture lives on the heap: it may be larger than a thread's stack.
template <class F, class Make, class Run>
void run_with_fixture(Steps& steps, Make&& make, Run&& body) {
  std::unique_ptr<F> fixture;
  if (!steps.attempt([&] { fixture = make(); })) return;
  bool ready = true;
  if constexpr (has_set_up<F>) ready = steps.attempt([&] { fixture->set_up(); });
  if (ready) steps.attempt([&] { body(*fixture); });
  if constexpr (has_tear_down<F>) steps.attempt([&] { fixture->tear_down(); });
  steps.attempt([&] { fixture.reset(); });
}

/// The name the compiler gives `T`, readable.
std::string type_name(const std::type_info& type);

}  // namespace vesk::checks::inline VESK_ABI::detail
