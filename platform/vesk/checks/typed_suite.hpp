#pragma once
// Typed suites: each check runs once per type of a list, with a fixture made from a template
// for that type, as checks of their own in the suites "SUITE/0", "SUITE/1", ... (one per type).
// Bodies take the fixture as `auto&`, so one body serves every type.
//
//     template <class T>
//     struct TableTest {
//       T table;
//     };
//     using Tables = vesk::checks::Types<FastTable, SmallTable>;
//     const vesk::checks::TypedSuite<"TableTest", TableTest, Tables> tables = {
//         {"finds_two", [](auto& t) { expect(t.table.has(2), "has(2)"); }},
//     };
//
// To declare the checks once and run them over several lists (in several files, say), name
// the bodies (`constexpr auto finds_two = [](auto& t) {...};`) and list them in each suite.

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include <vesk/abi.hpp>
#include <vesk/checks/declaration.hpp>
#include <vesk/checks/name.hpp>
#include <vesk/checks/suite.hpp>

namespace vesk::checks::inline VESK_ABI {

/// A list of types for a typed suite.
template <class... T>
struct Types {};

/// A fixture for typed checks that need none: it only carries the type, as `type`.
template <class T>
struct TypeTag {
  using type = T;
};

template <SuiteName Label, template <class> class Fixture, class TypeList>
class TypedSuite;

/// Checks run once per type `T...`, each with a fresh `Fixture<T>`.
template <SuiteName Label, template <class> class Fixture, class... T>
class TypedSuite<Label, Fixture, Types<T...>> {
 public:
  /// The body of a row, for each type: from a generic lambda that captures nothing,
  /// `[](auto& fixture) { ... }`.
  class Bodies {
   public:
    template <class F>
    consteval Bodies(F body) : of_type(to_function<T>(body)...) {}

    std::tuple<void (*)(Fixture<T>&)...> of_type;

   private:
    template <class U, class F>
    static consteval void (*to_function(const F& body))(Fixture<U>&) {
      static_assert(std::is_convertible_v<F, void (*)(Fixture<U>&)>,
                    "a typed suite's body is a lambda that captures nothing and takes the "
                    "fixture as `auto&`");
      return body;
    }
  };

  struct Row {
    Name name;
    Bodies bodies;
    CheckSettings settings = {};
  };

  TypedSuite(std::initializer_list<Row> rows) { declare(rows, std::index_sequence_for<T...>{}); }

 private:
  template <std::size_t... I>
  static void declare(std::initializer_list<Row> rows, std::index_sequence<I...>) {
    (declare_one<I, T>(rows), ...);
  }

  template <std::size_t I, class U>
  static void declare_one(std::initializer_list<Row> rows) {
    using F = Fixture<U>;
    const detail::SuiteGroup& suite =
        detail::declare_suite(std::string(Label.view()) + "/" + std::to_string(I), &typeid(F),
                              detail::suite_hooks_of<F>(), detail::suite_position(rows));
    for (const Row& row : rows) {
      detail::declare_check(
          std::make_unique<detail::FixtureCheck<F>>(std::get<I>(row.bodies.of_type)),
          {&suite, &row.name, {}, &row.settings, detail::type_name(typeid(U)), {}});
    }
  }
};

}  // namespace vesk::checks::inline VESK_ABI
