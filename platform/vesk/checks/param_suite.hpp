#pragma once
// Parameterized suites: checks declared once and run once per value of a list, each value's run
// a check of its own named "SUITE.NAME/INDEX" (or "SUITE.NAME/" and a name the program gives
// the value). The values are any copyable type and may be made at run time; a suite may be
// instantiated with several lists, each under a prefix of its own ("PREFIX/SUITE.NAME/INDEX").
// With a fixture, each check's fixture is made from its value.
//
//     const vesk::checks::ParamSuite<"Primes", int> primes = {
//         {"are_prime", [](const int& n) { expect(is_prime(n), "is_prime(n)"); }},
//     };
//     const bool small = primes.instantiate("Small", {2, 3, 5, 7});
//
//     struct TableTest {
//       explicit TableTest(Factory* make) : table(make()) {}
//       std::unique_ptr<Table> table;
//     };
//     const vesk::checks::ParamSuite<"Tables", Factory*, TableTest> tables = {
//         {"finds_two", [](TableTest& t) { expect(t.table->has(2), "has(2)"); }},
//     };
//     const bool both = tables.instantiate("", {&fast, &small}, [](Factory* f) { return ...; });
//
// Instantiate after the suite is made: in its file, below it, or with the suite an `inline`
// variable of a header that the instantiating files include.

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include <vesk/abi.hpp>
#include <vesk/checks/declaration.hpp>
#include <vesk/checks/name.hpp>
#include <vesk/checks/print.hpp>

namespace vesk::checks::inline VESK_ABI {

namespace detail {

/// A value as listings show a check's parameter, where print.hpp can print it; else empty.
template <class P>
std::string param_text(const P& value) {
  if constexpr (printable<P>()) {
    return printed(value);
  } else {
    return {};
  }
}

// What a body takes: the fixture, or with none the value itself.
template <class P, class F>
struct ParamRow {
  using type = CheckRow<F&>;
  using body = Body<F&>;
};
template <class P>
struct ParamRow<P, void> {
  using type = CheckRow<const P&>;
  using body = Body<const P&>;
};

template <class P, class F>
class ParamCheck final : public DeclaredCheck {
 public:
  ParamCheck(typename ParamRow<P, F>::body body, const P& value)
      : body_(std::move(body)), value_(value) {}

  void run(Steps& steps) const override {
    if constexpr (std::is_void_v<F>) {
      steps.attempt([this] { body_(value_); });
    } else {
      run_with_fixture<F>(
          steps, [this] { return std::make_unique<F>(value_); },
          [this](F& fixture) { body_(fixture); });
    }
  }

 private:
  typename ParamRow<P, F>::body body_;
  P value_;
};

/// "PREFIX/NAME", or `NAME` alone without a prefix.
std::string prefixed(std::string_view prefix, std::string_view name);

}  // namespace detail

/// Checks run once per value of `P`; each gets a fresh `Fixture` made from its value, or (with
/// no fixture) the value itself.
template <SuiteName Label, class P, class Fixture = void>
class ParamSuite {
  static_assert(std::is_copy_constructible_v<P>, "a parameter is copied into each of its checks");
  static_assert(std::is_void_v<Fixture> || std::is_constructible_v<Fixture, const P&>,
                "a parameterized suite's fixture is made from its value: give it a constructor "
                "taking the parameter");

 public:
  using Row = typename detail::ParamRow<P, Fixture>::type;

  ParamSuite(std::initializer_list<Row> rows) : rows_(rows) {}

  /// Declares a check per row and value, named "PREFIX/SUITE.ROW/INDEX" ("SUITE.ROW/INDEX"
  /// with an empty prefix), INDEX counting the values from 0. Returns true.
  bool instantiate(std::string_view prefix, const std::vector<P>& values) const {
    return instantiate(prefix, values,
                       [](const P&, std::size_t index) { return std::to_string(index); });
  }

  /// The same, the checks named "PREFIX/SUITE.ROW/" and what `namer` gives for each value:
  /// `namer(value, index)` or `namer(value)`, a `std::string`.
  template <class Namer>
  requires std::is_invocable_r_v<std::string, const Namer&, const P&, std::size_t> ||
      std::is_invocable_r_v<std::string, const Namer&, const P&>
  bool instantiate(std::string_view prefix, const std::vector<P>& values, Namer namer) const {
    detail::SuiteHooks hooks;
    const std::type_info* fixture = nullptr;
    if constexpr (!std::is_void_v<Fixture>) {
      hooks = detail::suite_hooks_of<Fixture>();
      fixture = &typeid(Fixture);
    }
    const detail::SuiteGroup& suite =
        detail::declare_suite(detail::prefixed(prefix, Label.view()), fixture, hooks,
                              rows_.empty() ? SourceLocation{} : rows_.front().name.where());
    for (const Row& row : rows_) {
      for (std::size_t i = 0; i < values.size(); ++i) {
        std::string suffix = "/";
        if constexpr (std::is_invocable_r_v<std::string, const Namer&, const P&, std::size_t>) {
          suffix += namer(values[i], i);
        } else {
          suffix += namer(values[i]);
        }
        detail::declare_check(
            std::make_unique<detail::ParamCheck<P, Fixture>>(row.body, values[i]),
            {&suite, &row.name, suffix, &row.settings, {}, detail::param_text(values[i])});
      }
    }
    return true;
  }

 private:
  std::vector<Row> rows_;
};

}  // namespace vesk::checks::inline VESK_ABI
