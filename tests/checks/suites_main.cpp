// Suites written the way a GoogleTest user writes them: fixtures, parameters, types, skips,
// death checks, a listener and an environment, declared at namespace scope and run by
// `run_main(argc, argv)`. The tests run it as a process and find the lines marked `// at: WORD`.
// SUITES_JOURNAL=1 makes every step say itself on standard error; SUITES_SUITE=fail, skip or
// tear_down makes the Hooked suite's set-up fail or skip, or its tear-down fail;
// SUITES_ENVIRONMENT=fail or skip does the same to the environment's set-up.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include <vesk/checks/checks.hpp>

namespace {

using namespace vesk::checks;

std::string_view setting(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

void journal(std::string_view step) {
  if (setting("SUITES_JOURNAL") == "1") std::cerr << step << "\n";
}

// A worker thread the environment starts: a test process must have it.
class Worker final : public Environment {
 public:
  void set_up() override {
    journal("environment set_up");
    if (setting("SUITES_ENVIRONMENT") == "fail")
      require(false, "the environment is broken");  // at: environment
    if (setting("SUITES_ENVIRONMENT") == "skip") skip("no environment here");
    thread_ = std::thread([this] {
      running.store(true);
      std::unique_lock<std::mutex> lock(mutex_);
      stop_.wait(lock, [this] { return stopping_; });
    });
    while (!running.load()) std::this_thread::yield();
  }
  void tear_down() override {
    journal("environment tear_down");
    if (thread_.joinable()) {
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
      }
      stop_.notify_one();
      thread_.join();
    }
  }
  std::atomic<bool> running{false};

 private:
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
};
Worker& worker = add_environment<Worker>();

// What the Leaks suite makes and should give back.
std::atomic<int> g_live{0};

// A leak checker in the check's own process: it sees what the check left behind, and fails it.
class LeakCheck final : public Listener {
 public:
  void check_starting(const CheckEntry& check) override {
    journal("listener starting " + std::string(check.name));
    before_ = g_live.load();
  }
  void check_ending(const CheckEntry& check) override {
    journal("listener ending " + std::string(check.name));
    expect_eq(g_live.load(), before_, "objects leaked");  // at: leak
  }
  bool watches_process() const override { return true; }

 private:
  int before_ = 0;
};
LeakCheck& leaks = add_listener<LeakCheck>();

struct Journaled {
  Journaled() { journal("fixture made"); }
  ~Journaled() { journal("fixture destroyed"); }
  void set_up() { journal("set_up"); }
  void tear_down() { journal("tear_down"); }
  static void set_up_suite() { journal("set_up_suite"); }
  static void tear_down_suite() { journal("tear_down_suite"); }
};

// clang-format keeps a suite's rows one to a line, as in a table of checks.
const Suite<"Journal", Journaled> journaled = {
    {"first", [](Journaled&) { journal("body first"); }},
    {"second", [](Journaled&) { journal("body second"); }},
};

// A fixture whose steps fail where the check's name says.
struct Failing {
  static bool serves(std::string_view name) { return current_check()->name == name; }
  void set_up() {
    journal("set_up");
    require(!serves("Steps.set_up_fails"), "set-up refused");  // at: set_up
  }
  void tear_down() {
    journal("tear_down");
    expect(!serves("Steps.tear_down_fails"), "tear-down found a mess");  // at: tear_down
  }
};

const Suite<"Steps", Failing> steps = {
    {"set_up_fails", [](Failing&) { journal("body"); }},
    {"tear_down_fails", [](Failing&) { journal("body"); }},
    {"body_throws", [](Failing&) { throw std::runtime_error("disk on fire"); }},  // at: body_throws
};

struct Hooked {
  static void set_up_suite() {
    journal("Hooked set_up_suite");
    if (setting("SUITES_SUITE") == "fail") expect(false, "the suite cannot start");  // at: suite
    if (setting("SUITES_SUITE") == "skip") skip("the suite needs a database");
  }
  static void tear_down_suite() {
    journal("Hooked tear_down_suite");
    if (setting("SUITES_SUITE") == "tear_down") {
      expect(false, "the suite left a mess");  // at: suite_down
    }
  }
};

const Suite<"Hooked", Hooked> hooked = {
    {"one", [](Hooked&) { journal("Hooked one"); }},
    {"two", [](Hooked&) { journal("Hooked two"); }},
};

const ParamSuite<"Numbers", int> numbers = {
    {"even", [](const int& n) { expect_eq(n % 2, 0); }},  // at: even
};
const bool numbers_made = numbers.instantiate("", {2, 4, 5});

struct Word {
  explicit Word(std::string w) : text(std::move(w)) {}
  std::string text;
};
const ParamSuite<"Words", std::string, Word> words = {
    {"short", [](Word& w) { expect_le(w.text.size(), 3u); }},
};
const bool words_made =
    words.instantiate("Some", {"ab", "abc"}, [](const std::string& word) { return word; });

const ParamSuite<"Pairs", std::tuple<bool, int>> pairs = {
    {"positive", [](const std::tuple<bool, int>& p) { expect_gt(std::get<1>(p), 0); }},
};
const bool pairs_made = pairs.instantiate("", combine(bools(), std::vector<int>{1, 10}));

template <class T>
struct Zeroed {
  T value{};
};
const TypedSuite<"Zeroed", Zeroed, Types<int, double>> zeroed = {
    {"starts_at_zero", [](auto& z) { expect_eq(z.value, 0); }},
};

const Suite<"Skips"> skips = {
    {"plain", [] { skip("not on this machine"); }},
    {"after_failure",
     [] {
       expect_eq(1, 2);
       skip("too late");
     }},
};

[[noreturn]] void usage() {
  std::cerr << "bad usage\n";
  std::exit(3);
}

const Suite<"Deaths"> deaths = {
    {"abort_and_exit",
     [] {
       expect_death([] { std::abort(); });
       expect_exit(usage, exited_with(3), "bad usage");
       expect_exit([] { std::raise(SIGSEGV); }, killed_by(SIGSEGV));
     }},
    {"returns", [] { expect_death([] { std::cout << "fine\n"; }, "boom"); }},  // at: returns
    {"wrong_message",
     [] {
       const auto other = [] {
         std::cerr << "other\n";
         std::_Exit(1);
       };
       expect_exit(other, exited_with(1), "boom");  // at: message
     }},
    {"throws", [] { expect_death([] { throw std::logic_error("no"); }); }},  // at: throws
};

const Suite<"Leaks"> leaky = {
    {"gives_back",
     [] {
       ++g_live;
       --g_live;
     }},
    {"keeps", [] { ++g_live; }},
};

const Suite<"Environment"> environment_checks = {
    {"crashes",
     [] {
       if (setting("SUITES_CRASH") == "1") std::raise(SIGSEGV);
     }},
    {"worker_runs", [] { expect(worker.running.load(), "worker.running"); }},
};

}  // namespace

int main(int argc, char** argv) {
  // Checks made at run time, one per data file found, say.
  for (const std::string file : {"alpha.txt", "beta.txt"}) {
    Suite<"Files">{
        {"reads_" + file.substr(0, file.find('.')),
         [file] { expect_ne(file.find(".txt"), std::string::npos); }},
    };
  }
  return run_main(argc, argv);
}
