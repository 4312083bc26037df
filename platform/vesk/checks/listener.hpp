#pragma once
// Listeners in the test process: hooks around each check that run in the check's own thread
// and process, so that they see its state, and that may fail it with any assertion. (Reporters,
// which write the report, run in the supervising process and see every check however it ends.)
//
//     struct LeakCheck : vesk::checks::Listener {
//       void check_starting(const CheckEntry&) override { before = live_objects(); }
//       void check_ending(const CheckEntry&) override {
//         expect_le(live_objects(), before, "objects leaked");
//       }
//       bool watches_process() const override { return true; }  // counts are process-wide
//       long before = 0;
//     };
//     LeakCheck& leaks = vesk::checks::add_listener<LeakCheck>();

#include <memory>
#include <utility>

#include <vesk/abi.hpp>
#include <vesk/checks/registry.hpp>

namespace vesk::checks::inline VESK_ABI {

class Listener {
 public:
  virtual ~Listener() = default;
  /// Before the check's suite and fixture are set up.
  virtual void check_starting(const CheckEntry& check) { (void)check; }
  /// After its fixture is gone, whether or not it failed.
  virtual void check_ending(const CheckEntry& check) { (void)check; }
  /// True when what it watches belongs to the whole process (allocation counts, open files):
  /// checks then run one at a time, as under a serial runner, so that another check's work
  /// never shows in this one's.
  virtual bool watches_process() const { return false; }
};

/// Adds `listener` to the program's; they start in the order they were added and end in
/// reverse. Add listeners before the run starts.
Listener& add_listener(std::unique_ptr<Listener> listener);

template <class L, class... A>
L& add_listener(A&&... args) {
  return static_cast<L&>(add_listener(std::make_unique<L>(std::forward<A>(args)...)));
}

}  // namespace vesk::checks::inline VESK_ABI
