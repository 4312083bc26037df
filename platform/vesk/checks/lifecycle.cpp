/*
 * Runs checks inside their surroundings: environments set up once, listeners around each check,
 * and a suite's hooks around its first and last check. The constructor counts the checks to come
 * per suite, run() brings up what a check needs and runs it, finished() tears a suite down when
 * its count reaches zero, and end() takes down whatever is still up, suites before environments.
 * Checks share the stages, so a stage's mutex guards its phase and count while they run.
 * run_surrounded() goes through the whole cycle for a single check when it is given no Lifecycle.
 */
#include <vesk/checks/detail/lifecycle.hpp>

#include <utility>

#include <vesk/checks/declared.hpp>
#include <vesk/checks/detail/catalogue.hpp>
#include <vesk/checks/detail/recorded.hpp>
#include <vesk/text/shown.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

namespace {

// The suite whose set-up and tear-down `entry` needs, if any.
const SuiteGroup* hooked_suite(const CheckEntry& entry) noexcept {
  if (entry.declared == nullptr) return nullptr;
  const SuiteGroup& suite = entry.declared->group();
  return suite.hooks.set_up != nullptr || suite.hooks.tear_down != nullptr ? &suite : nullptr;
}

// Runs a tear-down step and says how it failed, a line per failure.
template <class TearDown>
void tear_down(std::string_view what, TearDown&& step, std::vector<std::string>& errors) {
  // The failures are gathered here and handed back as text, since a tear-down may come when its
  // last check is already over. One step can add several lines.
  RecordedFailures recorded;
  Steps steps;
  steps.attempt(std::forward<TearDown>(step));
  for (const Failure& failure : recorded.failures()) {
    std::string line(what);
    line += " failed";
    // A default SourceLocation has an empty file, and such a failure gets no position. Otherwise a
    // line reads like "an environment's tear-down failed at a.cpp:12:3: message".
    if (failure.where().file != nullptr && *failure.where().file != '\0') {
      line += " at ";
      line += failure.where().file;
      line +=
          ":" + std::to_string(failure.where().line) + ":" + std::to_string(failure.where().column);
    }
    line += ": " + failure.message();
    errors.push_back(std::move(line));
  }
}

}  // namespace

Lifecycle::Lifecycle(std::span<const Selected> checks) {
  const Catalogue& catalogue = Catalogue::instance();
  environments_ = !catalogue.environments.empty();
  listeners_ = !catalogue.listeners.empty();
  suite_count_ = catalogue.suite_count();
  if (suite_count_ == 0) return;
  suites_ = std::make_unique<Stage[]>(suite_count_);
  for (const Selected& check : checks) {
    // Checks that will not run must stay out of the count, or it would not reach zero with the
    // last one that does. Three checks with one ignored give 2.
    if (check.ignore || check.entry->example_flags.no_run) continue;
    if (const SuiteGroup* suite = hooked_suite(*check.entry)) ++suites_[suite->index].remaining;
  }
}

Lifecycle::~Lifecycle() = default;

bool Lifecycle::surrounds(const CheckEntry& entry) const noexcept {
  return entry.declared != nullptr || environments_ || listeners_;
}

// Brings a stage up once and tells whether the check may go on. The first caller runs the set-up
// with the mutex held, so others that need the stage wait for its outcome. That outcome is stored,
// and each later check gets the same failures or the same skip without running the set-up again.
bool Lifecycle::ensure(Stage& stage, std::string_view what, void (*set_up)(Lifecycle&, const void*),
                       const void* context, Steps& steps) {
  const std::lock_guard<std::mutex> lock(stage.mutex);
  if (stage.phase == Stage::Phase::waiting) {
    RecordedFailures recorded;
    Steps own;
    own.attempt([&] { set_up(*this, context); });
    stage.failures = std::move(recorded.failures());
    // Failures are looked at before the skip, so a set-up that records a failure and then skips
    // counts as failed.
    if (!stage.failures.empty()) {
      stage.phase = Stage::Phase::failed;
    } else if (own.skipped()) {
      stage.phase = Stage::Phase::skipped;
      stage.skip_reason = own.skip_reason();
    } else {
      stage.phase = Stage::Phase::up;
    }
  }
  switch (stage.phase) {
    case Stage::Phase::up:
      return true;
    case Stage::Phase::failed:
      for (const Failure& failure : stage.failures) {
        record(Failure(std::string(what) + " failed: " + failure.message(), failure.where()));
      }
      return false;
    case Stage::Phase::skipped:
      steps.skip(stage.skip_reason);
      return false;
    case Stage::Phase::waiting:
    case Stage::Phase::down:
      break;
  }
  // Torn down already: a check ran after its suite's last one, which the count rules out.
  record(Failure(std::string(what) + " was torn down already", SourceLocation{}));
  return false;
}

void Lifecycle::run(const CheckEntry& entry) {
  Catalogue& catalogue = Catalogue::instance();
  Steps steps;
  bool ready = true;
  if (environments_) {
    ready = ensure(
        environment_, "the environment's set-up",
        [](Lifecycle& self, const void*) {
          for (const auto& environment : Catalogue::instance().environments) {
            // Counted before the call, so that an environment whose set-up fails part way is torn
            // down too. If the second of three throws, the count is 2 and end() tears down the
            // second, then the first.
            ++self.environments_up_;
            environment->set_up();
          }
        },
        nullptr, steps);
  }
  // The listeners see the check in the environment it runs in.
  for (const auto& listener : catalogue.listeners) {
    steps.attempt([&] { listener->check_starting(entry); });
  }
  const SuiteGroup* suite = hooked_suite(entry);
  if (ready && suite != nullptr && suite->hooks.set_up != nullptr) {
    ready = ensure(
        suites_[suite->index], "the suite's set-up",
        [](Lifecycle&, const void* hooks) { static_cast<const SuiteHooks*>(hooks)->set_up(); },
        &suite->hooks, steps);
  } else if (ready && suite != nullptr) {
    // A suite with only a tear-down has nothing to run here, but its stage must leave waiting, as
    // tear_down_suite() passes over a stage that is still waiting.
    const std::lock_guard<std::mutex> lock(suites_[suite->index].mutex);
    if (suites_[suite->index].phase == Stage::Phase::waiting)
      suites_[suite->index].phase = Stage::Phase::up;
  }
  if (ready) {
    if (entry.declared != nullptr) {
      entry.declared->run(steps);
    } else {
      steps.attempt([&] {
        // The call below goes through this pointer, so it relies on fail() leaving the lambda.
        if (entry.run == nullptr) fail("the check has no function to run", SourceLocation{});
        const RunResult result = entry.run();
        if (!result.ok()) record(Failure(result.failure(), SourceLocation{}));
      });
    }
  }
  // The listeners hear the ending even when a set-up failed and the check's body was left out, so
  // each start has its matching end.
  for (auto listener = catalogue.listeners.rbegin(); listener != catalogue.listeners.rend();
       ++listener) {
    steps.attempt([&] { (*listener)->check_ending(entry); });
  }
  steps.finish();
}

// Call this after run(), and only for checks the constructor counted: it cannot see whether a
// check was ignored, and an extra call would bring the suite down early. From a count of 2 the
// first call returns nothing and the second returns the tear-down's errors.
std::vector<std::string> Lifecycle::finished(const CheckEntry& entry) {
  const SuiteGroup* suite = hooked_suite(entry);
  if (suite == nullptr) return {};
  Stage& stage = suites_[suite->index];
  {
    // The lock ends with this block because tear_down_suite() takes the same mutex, which is not
    // recursive. The test for zero keeps the unsigned count from wrapping.
    const std::lock_guard<std::mutex> lock(stage.mutex);
    if (stage.remaining == 0 || --stage.remaining != 0) return {};
  }
  return tear_down_suite(suite->index);
}

std::vector<std::string> Lifecycle::tear_down_suite(std::size_t index) {
  Stage& stage = suites_[index];
  const std::lock_guard<std::mutex> lock(stage.mutex);
  std::vector<std::string> errors;
  // A suite that never came up has nothing to undo, and one already down is not torn down twice,
  // so end() can go over all of them. Failed and skipped set-ups do get their tear-down.
  if (stage.phase == Stage::Phase::waiting || stage.phase == Stage::Phase::down) return errors;
  stage.phase = Stage::Phase::down;
  const SuiteGroup& suite = Catalogue::instance().suite_at(index);
  if (suite.hooks.tear_down != nullptr) {
    tear_down("the tear-down of suite " + text::shown_word(suite.name), suite.hooks.tear_down,
              errors);
  }
  return errors;
}

std::vector<std::string> Lifecycle::end() {
  std::vector<std::string> errors;
  for (std::size_t index = 0; index < suite_count_; ++index) {
    std::vector<std::string> more = tear_down_suite(index);
    errors.insert(errors.end(), more.begin(), more.end());
  }
  const auto& environments = Catalogue::instance().environments;
  // Goes from the last environment started to the first. The count is read without the environment
  // stage's mutex, so no check may still be running.
  for (std::size_t i = environments_up_; i-- > 0;) {
    tear_down(
        "an environment's tear-down", [&] { environments[i]->tear_down(); }, errors);
  }
  environments_up_ = 0;
  return errors;
}

// Without a Lifecycle the answer comes from the catalogue as it stands now, by the same rule as
// surrounds().
bool surrounded(const CheckEntry& entry, const Lifecycle* lifecycle) noexcept {
  if (lifecycle != nullptr) return lifecycle->surrounds(entry);
  const Catalogue& catalogue = Catalogue::instance();
  return entry.declared != nullptr || !catalogue.environments.empty() ||
         !catalogue.listeners.empty();
}

void run_surrounded(const CheckEntry& entry, Lifecycle* lifecycle) {
  if (lifecycle != nullptr) {
    lifecycle->run(entry);
    return;
  }
  // Run by hand: its own set-ups and tear-downs around it, their failures its own.
  const Selected alone{&entry, false};
  Lifecycle own(std::span(&alone, 1));
  // A destructor does the tear-down so that it also happens when run() leaves by an exception. It
  // is declared after the Lifecycle and so is destroyed before it.
  struct Ender {
    Lifecycle& lifecycle;
    ~Ender() {
      for (std::string& error : lifecycle.end())
        record(Failure(std::move(error), SourceLocation{}));
    }
  } ender{own};
  own.run(entry);
}

}  // namespace vesk::checks::inline VESK_ABI::detail
