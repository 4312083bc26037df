#pragma once
// A global environment: what every check needs (a server, a scratch folder), set up in the
// process the checks run in, before the first of them there, and torn down after the last.
// Under supervision each test process sets it up afresh, so what it starts (threads included)
// is there for the checks that run in it.
//
//     struct Scratch : vesk::checks::Environment {
//       void set_up() override { root = make_temporary_folder(); }
//       void tear_down() override { remove_all(root); }
//       std::filesystem::path root;
//     };
//     Scratch& scratch = vesk::checks::add_environment<Scratch>();

#include <memory>
#include <utility>

#include <vesk/abi.hpp>

namespace vesk::checks::inline VESK_ABI {

class Environment {
 public:
  virtual ~Environment() = default;
  /// Before the first check of a test process. A failure fails every check; a skip skips them.
  virtual void set_up() {}
  /// After the last check of a test process; a failure fails the run.
  virtual void tear_down() {}
};

/// Adds `environment` to the program's, set up in the order they were added and torn down in
/// reverse. Add environments before the run starts (at namespace scope or in `main`).
Environment& add_environment(std::unique_ptr<Environment> environment);

template <class E, class... A>
E& add_environment(A&&... args) {
  return static_cast<E&>(add_environment(std::make_unique<E>(std::forward<A>(args)...)));
}

}  // namespace vesk::checks::inline VESK_ABI
