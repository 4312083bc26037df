#pragma once
// Suites: checks declared in any file, each a name and a body, joining the program's registry
// as the program starts. A suite may name a fixture type: each check then gets a fresh one.
//
//     const vesk::checks::Suite<"sizes"> sizes = {
//         {"reads_kilobytes", [] { expect_eq(parse_size("1k"), 1024u); }},
//     };
//
//     struct QueueTest {
//       QueueTest() { full.push(1); }          // or set_up(): the body runs after both
//       void tear_down() { expect(spare.empty(), "spare.empty()"); }  // after the body, always
//       static void set_up_suite();            // once per test process, before its first check
//       static void tear_down_suite();         // after its last check there
//       Queue empty, full, spare;
//     };
//     const vesk::checks::Suite<"QueueTest", QueueTest> queue = {
//         {"pops_in_order", [](QueueTest& q) { expect_eq(q.full.pop(), 1); }},
//     };
//
// The checks are named "SUITE.NAME" ("QueueTest.pops_in_order"). A body may capture; a check's
// name may be made at run time (`std::string`), and a suite declared at run time (in `main`,
// before the run), one check per data file, say. A suite name declared in several files is
// one suite; declared with two fixture types it is refused when the run starts.

#include <initializer_list>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include <vesk/abi.hpp>
#include <vesk/checks/declaration.hpp>
#include <vesk/checks/name.hpp>

namespace vesk::checks::inline VESK_ABI {

namespace detail {

template <class F>
class FixtureCheck final : public DeclaredCheck {
 public:
  explicit FixtureCheck(Body<F&> body) : body_(std::move(body)) {}

  void run(Steps& steps) const override {
    run_with_fixture<F>(
        steps, [] { return std::make_unique<F>(); }, [this](F& fixture) { body_(fixture); });
  }

 private:
  Body<F&> body_;
};

/// Declares the checks of a suite without a fixture.
void declare_plain_suite(std::string_view name, std::initializer_list<CheckRow<>> rows);

}  // namespace detail

/// Checks declared together under the name `Name`, each with a fresh `Fixture` (none by
/// default).
template <SuiteName Label, class Fixture = void>
class Suite {
  static_assert(std::is_default_constructible_v<Fixture>,
                "a suite's fixture type is made for each check: give it a default constructor");

 public:
  using Row = detail::CheckRow<Fixture&>;

  Suite(std::initializer_list<Row> rows) {
    const detail::SuiteGroup& suite =
        detail::declare_suite(Label.view(), &typeid(Fixture), detail::suite_hooks_of<Fixture>(),
                              detail::suite_position(rows));
    for (const Row& row : rows) {
      detail::declare_check(std::make_unique<detail::FixtureCheck<Fixture>>(row.body),
                            {&suite, &row.name, {}, &row.settings, {}, {}});
    }
  }
};

/// Checks without a fixture: each body takes nothing.
template <SuiteName Label>
class Suite<Label, void> {
 public:
  using Row = detail::CheckRow<>;

  Suite(std::initializer_list<Row> rows) { detail::declare_plain_suite(Label.view(), rows); }
};

}  // namespace vesk::checks::inline VESK_ABI
