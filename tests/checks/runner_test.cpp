// The runner driven in process through its lower-level entry: scheduling, capture, locations,
// the long-running notice and write errors.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>
#if defined(__linux__)
#include <sched.h>
#endif

#include <gtest/gtest.h>

#include <vesk/checks/capture.hpp>
#include <vesk/checks/failure.hpp>
#include <vesk/checks/registry.hpp>
#include <vesk/checks/runner.hpp>
#include "support.hpp"

namespace checks_test {
namespace {

using vesk::checks::CheckEntry;
using vesk::checks::RunResult;

// Every entry gets the same made-up location, which is why the expected panic lines further down
// all read tests/y.cpp:7:1 whatever the check. The callers pass names whose characters outlive the
// run: literals, static arrays or a vector declared before the table.
CheckEntry entry(std::string_view name, RunResult (*run)()) {
  CheckEntry e;
  e.name = name;
  e.source_path = "tests/y.cpp";
  e.start_line = 7;
  e.start_col = 1;
  e.run = run;
  return e;
}

// Owns the entries and the pointer table a run takes.
struct Table {
  // The table points into this vector, so it must not grow or be reassigned once the constructor
  // has run.
  std::vector<CheckEntry> entries;
  std::vector<const CheckEntry*> pointers;

  // The entries are moved into the member first and their addresses taken afterwards, so the
  // pointers refer to the final storage. A copied Table would still point at the elements of the
  // original, so tests build one in place and hand out only its span.
  explicit Table(std::vector<CheckEntry> e) : entries(std::move(e)) {
    for (const CheckEntry& x : entries) pointers.push_back(&x);
  }
  // The span views the member vector, so the Table has to stay alive until the run returns.
  std::span<const CheckEntry* const> span() const { return pointers; }
};

void nap(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Concurrency probes: how many checks are inside `busy` at once.
std::atomic<int> g_inside{0};
// The highest value g_inside has reached since a test last set this to zero.
std::atomic<int> g_most{0};

RunResult busy() {
  const int now = ++g_inside;
  int most = g_most.load();
  // Raises the peak without a lock. A failed exchange reloads most with the current peak, so the
  // loop ends as soon as another check has recorded an equal or higher one: with now 2 and most 1,
  // if another thread stores 3 first, most becomes 3 and 2 is not written over it.
  while (now > most && !g_most.compare_exchange_weak(most, now)) {
  }
  // The pause keeps a check inside long enough for others to join it. Without it, each could
  // finish before the next thread started, and the peak would stay at 1 even when the runner
  // allows more.
  nap(100);
  --g_inside;
  return RunResult::passed();
}

TEST(Scheduling, NeverMoreThanTheThreadLimitAtOnce) {
  std::vector<CheckEntry> entries;
  static const char* const kNames[] = {"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7"};
  for (const char* name : kNames) entries.push_back(entry(name, busy));
  const Table table(entries);
  for (const int limit : {1, 3}) {
    // The peak is shared by the whole process, so a value left by another run would otherwise
    // count against this limit.
    g_most = 0;
    // The temporary string behind c_str() lives until the end of this full expression, which
    // covers the whole run.
    const Outcome r = run_table(table.span(), {"--test-threads", std::to_string(limit).c_str()});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_LE(g_most.load(), limit);
    // With limit 1 the two bounds pin the peak to exactly 1. With limit 3 it may be 2 or 3: some
    // overlap is required, but a loaded machine need not get all three in at once.
    EXPECT_GE(g_most.load(), std::min(limit, 2));
  }
}

TEST(Scheduling, OneThreadReportsInTableOrderEvenWhenAnEarlyCheckIsSlow) {
  const Table table({
      entry("slow", [] { return nap(150), RunResult(); }),
      entry("fast", [] { return RunResult(); }),
      entry("failing", [] { return RunResult::failed("no"); }),
  });
  const Outcome r = run_table(table.span(), {"--test-threads", "1"});
  // One search string covers three adjacent lines, so it checks the order and also that nothing is
  // printed between them. Were results shown as they came, the slow check's 150 ms would let the
  // other two go first.
  EXPECT_NE(r.out.find("test slow ... ok\ntest fast ... ok\ntest failing ... FAILED\n"),
            std::string::npos)
      << r.out;
}

// Thread starts the system refuses, simulated through the runner's test-only gate.
TEST(ThreadStarts, RefusedStartsAreRetriedWhenARunningCheckFinishes) {
  std::vector<CheckEntry> entries;
  static const char* const kNames[] = {"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7"};
  for (const char* name : kNames) entries.push_back(entry(name, busy));
  const Table table(entries);
  // Room for two check threads only, whatever --test-threads asks for.
  std::vector<std::string> started;
  vesk::checks::detail::RunnerHooks io;
  // The hook decides, from the number of checks already running, whether a start succeeds;
  // returning false stands for the system refusing the thread.
  io.thread_start = [&started](const CheckEntry& e, std::size_t running) {
    if (running >= 2) return false;
    // Only granted starts are recorded. A refused check leaves no trace until its retry succeeds,
    // so the final list shows the order in which checks really began.
    started.emplace_back(e.name);
    return true;
  };
  for (const char* threads : {"8", "3"}) {
    SCOPED_TRACE(threads);
    g_most = 0;
    started.clear();
    const Outcome r = run_table(table.span(), {"--test-threads", threads}, io);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("test result: ok. 8 passed; 0 failed;"), std::string::npos) << r.out;
    EXPECT_LE(g_most.load(), 2);
    // Equality with the name table proves that each check started exactly once and in table order:
    // a refused check keeps its place and is not overtaken by a later one.
    EXPECT_EQ(started, std::vector<std::string>(std::begin(kNames), std::end(kNames)));
  }
}

TEST(ThreadStarts, ACheckFailsOnlyWhenNothingElseRuns) {
  const Table table({
      entry("a", [] { return RunResult(); }),
      entry("b", [] { return RunResult(); }),
      entry("c", [] { return RunResult(); }),
  });
  // One at a time nothing else runs when "b" is refused: it fails, the others go on in order.
  vesk::checks::detail::RunnerHooks io;
  // Refuses by name and ignores the running count, so waiting could never help "b".
  io.thread_start = [](const CheckEntry& e, std::size_t) { return e.name != "b"; };
  Outcome r = run_table(table.span(), {"--test-threads", "1"}, io);
  EXPECT_EQ(r.status, 101);
  // The whole report is compared, with masked() putting X.XX in place of the run time. The refusal
  // appears as a note in the section of "b", where a panic line would stand for a check that ran
  // and failed.
  EXPECT_EQ(masked(r.out),
            "\nrunning 3 tests\ntest a ... ok\ntest b ... FAILED\ntest c ... ok\n"
            "\nfailures:\n\n---- b stdout ----\n"
            "note: could not start a thread: Resource temporarily unavailable\n\n"
            "\nfailures:\n    b\n"
            "\ntest result: FAILED. 2 passed; 1 failed; 0 ignored; 0 measured; 0 filtered out; "
            "finished in X.XXs\n\n");

  // With no thread to be had at all, every check fails for it and the run still ends.
  io.thread_start = [](const CheckEntry&, std::size_t) { return false; };
  r = run_table(table.span(), {"--test-threads", "4"}, io);
  EXPECT_EQ(r.status, 101);
  EXPECT_NE(r.out.find("test result: FAILED. 0 passed; 3 failed;"), std::string::npos) << r.out;
  // Each note is a section of its own, a blank line before the next.
  EXPECT_NE(r.out.find("unavailable\n\n---- b stdout ----\nnote: could not start a thread: "
                       "Resource temporarily unavailable\n\n---- c stdout ----\n"),
            std::string::npos)
      << r.out;

  // Refused only beside another check: each waits for the one before, and all pass.
  io.thread_start = [](const CheckEntry&, std::size_t running) { return running == 0; };
  r = run_table(table.span(), {"--test-threads", "4"}, io);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("test result: ok. 3 passed; 0 failed;"), std::string::npos) << r.out;
}

std::string g_thread_name;  // written by the one check below, read after the run joined it

TEST(Scheduling, EachCheckRunsInAThreadNamedAfterIt) {
  const Table table({entry("a_rather_long_check_name", [] {
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    g_thread_name = name;
    return RunResult();
  })});
  for (const char* threads : {"1", "2"}) {
    // Cleared so that the second run cannot pass on the name the first one left behind.
    g_thread_name.clear();
    run_table(table.span(), {"--test-threads", threads});
    // Linux thread names hold at most 15 characters plus the terminating null, so the 24-character
    // check name is expected cut after its first 15.
    EXPECT_EQ(g_thread_name, "a_rather_long_c");
  }
}

#if defined(__linux__)
// The processors each check saw, in the order the checks ran.
std::vector<cpu_set_t> g_seen(8);
std::atomic<std::size_t> g_seen_count{0};

RunResult record_processors() {
  // The atomic increment gives each check an index of its own, so two checks running at once never
  // write the same slot. Calls beyond the last slot are counted but not stored, and the test's
  // comparison of count and size would then fail.
  const std::size_t i = g_seen_count++;
  if (i < g_seen.size()) sched_getaffinity(0, sizeof(cpu_set_t), &g_seen[i]);
  return RunResult::passed();
}

// The runner may start a check's thread on its own processor, but the check always runs with
// the processors the run was given, and the runner's thread has them back afterwards.
TEST(Scheduling, ChecksRunWithTheProcessorsTheRunWasGiven) {
  cpu_set_t given;
  ASSERT_EQ(sched_getaffinity(0, sizeof given, &given), 0);
  cpu_set_t only_here;
  CPU_ZERO(&only_here);
  // The processor this thread is on right now belongs to the mask it was given, so narrowing to it
  // asks for nothing outside that mask. It is the tightest case: a run confined to a single
  // processor.
  CPU_SET(sched_getcpu(), &only_here);
  static const std::string kNames[] = {"a", "b", "c", "d", "e", "f", "g", "h"};
  std::vector<CheckEntry> entries;
  for (const std::string& name : kNames) entries.push_back(entry(name, record_processors));
  const Table table(std::move(entries));
  for (const cpu_set_t& mask : {given, only_here}) {
    // Affinity belongs to the calling thread and is inherited by threads it creates, so setting it
    // here, on the thread that calls the runner, defines what the run was given.
    ASSERT_EQ(sched_setaffinity(0, sizeof mask, &mask), 0);
    for (const char* threads : {"1", "2"}) {
      g_seen_count = 0;
      run_table(table.span(), {"--test-threads", threads});
      // This must stop the test on a mismatch, since slots not written in this round would still
      // hold masks from an earlier one.
      ASSERT_EQ(g_seen_count, g_seen.size());
      for (const cpu_set_t& seen : g_seen) EXPECT_TRUE(CPU_EQUAL(&seen, &mask)) << threads;
      cpu_set_t after;
      sched_getaffinity(0, sizeof after, &after);
      EXPECT_TRUE(CPU_EQUAL(&after, &mask)) << threads;
    }
  }
  // Gives the thread its first mask back, so later tests in this process are not confined to one
  // processor.
  sched_setaffinity(0, sizeof given, &given);
}
#endif

TEST(Capture, ConcurrentChecksKeepTheirOwnOutput) {
  auto chatty = [] {
    // Many small writes with yields in between, then a failure so the output is shown.
    for (int i = 0; i < 200; ++i) {
      vesk::checks::output() << "line\n";
      if (i % 50 == 0) std::this_thread::yield();
    }
    return RunResult::failed("done");
  };
  std::vector<CheckEntry> entries;
  static const char* const kNames[] = {"w0", "w1", "w2", "w3"};
  for (const char* name : kNames) entries.push_back(entry(name, chatty));
  const Table table(entries);
  const Outcome r = run_table(table.span(), {"--test-threads", "4"});
  EXPECT_EQ(r.status, 101);
  std::string block;
  for (int i = 0; i < 200; ++i) block += "line\n";
  for (const char* name : kNames) {
    // All checks write the same text, so mixing shows up as a wrong count. The header directly
    // before the 200 lines and the panic line directly after them leave no room for one line more
    // or fewer.
    const std::string expected = std::string("---- ") + name + " stdout ----\n" + block +
                                 "thread '" + name + "' (TID) panicked at tests/y.cpp:7:1:\ndone\n";
    EXPECT_NE(masked(r.out).find(expected), std::string::npos) << name;
  }
}

TEST(Capture, StandardStreamsOfConcurrentChecksStayApart) {
  auto chatty = [] {
    char name[32] = {};
    // The check learns its own name from its thread, which lets one function serve all six
    // entries. The names are two characters long, so none is cut.
    pthread_getname_np(pthread_self(), name, sizeof name);
    for (int i = 0; i < 100; ++i) {
      // Takes the four ways of writing in turn, so consecutive lines go through different streams.
      // The captured text is in order only if all four end up in one buffer per check.
      switch (i % 4) {
        case 0:
          std::cout << name << " cout " << i << '\n';
          break;
        case 1:
          std::cerr << name << " cerr " << i << '\n';
          break;
        case 2:
          std::clog << name << " clog " << i << std::endl;
          break;
        default:
          vesk::checks::output() << name << " output " << i << '\n';
      }
      if (i % 10 == 0) std::this_thread::yield();
    }
    return RunResult::failed("done");
  };
  std::vector<CheckEntry> entries;
  static const char* const kNames[] = {"s0", "s1", "s2", "s3", "s4", "s5"};
  for (const char* name : kNames) entries.push_back(entry(name, chatty));
  const Table table(entries);
  // The buffers are noted before the run because capturing may swap them while checks are running;
  // the end of the test compares against these.
  std::streambuf* const cout_before = std::cout.rdbuf();
  std::streambuf* const cerr_before = std::cerr.rdbuf();
  std::streambuf* const clog_before = std::clog.rdbuf();
  const Outcome r = run_table(table.span(), {"--test-threads", "6"});
  EXPECT_EQ(r.status, 101);
  static const char* const kStreams[] = {"cout", "cerr", "clog", "output"};
  for (const char* name : kNames) {
    std::string block = std::string("---- ") + name + " stdout ----\n";
    for (int i = 0; i < 100; ++i) {
      block += std::string(name) + " " + kStreams[i % 4] + " " + std::to_string(i) + "\n";
    }
    block += std::string("thread '") + name + "' (TID) panicked at tests/y.cpp:7:1:\ndone\n";
    EXPECT_NE(masked(r.out).find(block), std::string::npos) << name << "\n" << r.out;
  }
  // The streams have their own buffers back.
  EXPECT_EQ(std::cout.rdbuf(), cout_before);
  EXPECT_EQ(std::cerr.rdbuf(), cerr_before);
  EXPECT_EQ(std::clog.rdbuf(), clog_before);
}

TEST(Capture, OutputOutsideACheckIsStandardOutput) {
  EXPECT_EQ(&vesk::checks::output(), &std::cout);
}

unsigned g_fail_line = 0;  // written by the check, read after the run joined it
RunResult fails_here() {
  // Names the line of the call to fail just below, so the two statements must stay on adjacent
  // lines; anything put between them makes the expected location wrong.
  g_fail_line = __LINE__ + 1;
  vesk::checks::fail("located");
}

TEST(Failures, FailIsLocatedAtItsCaller) {
  const Table table({entry("here", fails_here)});
  const Outcome r = run_table(table.span(), {});
  // The column is left open because compilers may differ on where a call begins. The path is
  // spelled out, so moving this source file means changing the pattern too.
  const std::regex where("panicked at tests/checks/runner_test\\.cpp:" +
                         std::to_string(g_fail_line) + ":[0-9]+:\nlocated\n");
  EXPECT_TRUE(std::regex_search(r.out, where)) << r.out;
}

// Not derived from std::exception, so it has no what() text and the report can give nothing but
// its type.
struct Unusual {};

TEST(Failures, AnyExceptionOrMissingFunctionIsAFailureNotACrash) {
  struct Case {
    const char* name;
    RunResult (*run)();
    const char* message;
  };
  // Exceptions derived from std::exception are reported as type, colon and what() text; others by
  // type alone. The what() of bad_alloc is its own type name, hence the doubled text. The spelling
  // of the string type is that of libstdc++.
  const Case cases[] = {
      {"logic", []() -> RunResult { throw std::logic_error("broken invariant"); },
       "uncaught exception of type std::logic_error: broken invariant"},
      {"struct", []() -> RunResult { throw Unusual{}; },
       "uncaught exception of type checks_test::(anonymous namespace)::Unusual"},
      {"string", []() -> RunResult { throw std::string("text"); },
       "uncaught exception of type std::__cxx11::basic_string<char, std::char_traits<char>, "
       "std::allocator<char> >"},
      {"alloc", []() -> RunResult { throw std::bad_alloc(); },
       "uncaught exception of type std::bad_alloc: std::bad_alloc"},
      {"null", nullptr, "the check has no function to run"},
  };
  for (const Case& c : cases) {
    // The second entry shows that the run goes on after each kind of failure.
    const Table table({entry(c.name, c.run), entry("after", [] { return RunResult(); })});
    const Outcome r = run_table(table.span(), {"--test-threads", "1"});
    SCOPED_TRACE(c.name);
    EXPECT_EQ(r.status, 101);
    EXPECT_NE(masked(r.out).find(std::string("panicked at tests/y.cpp:7:1:\n") + c.message + "\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("test after ... ok\n"), std::string::npos);
  }
}

TEST(Registry, NullEntryIsAnError) {
  const CheckEntry good = entry("good", [] { return RunResult(); });
  const CheckEntry* table[] = {&good, nullptr};
  const Outcome r = run_table(table, {});
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(r.out, "");
  // Positions count from zero, so 1 is the second entry. Standard output stays empty, which shows
  // that the table is rejected before the report begins and before the good entry is reported.
  EXPECT_EQ(r.err, "error: the check table has no entry at position 1\n");
}

TEST(LongRunning, NoticeOnceWhenConcurrent) {
  const Table table({
      entry("sleepy", [] { return nap(600), RunResult(); }),
      entry("quick", [] { return RunResult(); }),
  });
  // The sleepy check runs for 600 ms, six times this threshold, so the notice comes well before
  // the result, and a runner that repeated it at each interval would have time to do so.
  const auto threshold = std::chrono::milliseconds(100);
  Outcome r = run_table(table.span(), {"--test-threads", "2"}, threshold);
  EXPECT_EQ(r.status, 0);
  const std::string notice = "test sleepy has been running for over 0.1 seconds\n";
  const auto at = r.out.find(notice);
  ASSERT_NE(at, std::string::npos) << r.out;
  // The search resumes one character past the first match, so it finds only a second notice.
  EXPECT_EQ(r.out.find(notice, at + 1), std::string::npos) << "twice: " << r.out;
  EXPECT_LT(at, r.out.find("test sleepy ... ok\n"));
  EXPECT_EQ(r.out.find("quick has been running"), std::string::npos);

  r = run_table(table.span(), {"--test-threads", "2", "--format", "json"}, threshold);
  EXPECT_NE(r.out.find("{ \"type\": \"test\", \"event\": \"timeout\", \"name\": \"sleepy\" }\n"),
            std::string::npos)
      << r.out;

  // One at a time, the name is already on screen: no notice, as in libtest.
  r = run_table(table.span(), {"--test-threads", "1"}, threshold);
  EXPECT_EQ(r.out.find("has been running"), std::string::npos) << r.out;
}

TEST(LongRunning, DefaultThresholdIsSixtySeconds) {
  EXPECT_EQ(vesk::checks::detail::RunnerHooks{}.long_running_notice, std::chrono::seconds(60));
}

std::atomic<int> g_started{0};

TEST(WriteErrors, NothingStartsOnceTheReportCannotBeWritten) {
  const Table table({
      entry("one", [] { return ++g_started, RunResult(); }),
      entry("two", [] { return ++g_started, RunResult(); }),
  });
  for (const char* threads : {"1", "2"}) {
    g_started = 0;
    // On Linux this device opens normally but fails writes with "no space left", so the error
    // reaches the runner only once it writes its report out.
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    std::FILE* err = std::tmpfile();
    // The first argument is the program name, as in argv. The runner is called directly here
    // because the test has to supply the output file itself.
    const std::string_view args[] = {"checks", "--test-threads", threads};
    const int status = vesk::checks::run(table.span(), args, {full, err});
    std::fclose(full);
    // The run left the position at the end of the file. Rewinding is also what C requires between
    // writing a stream and reading from it.
    std::rewind(err);
    char text[200] = {};
    // Reads at most 199 bytes, and the count, not a terminator, gives the length of the text
    // compared below.
    const std::size_t n = std::fread(text, 1, sizeof text - 1, err);
    std::fclose(err);
    EXPECT_EQ(status, 101);
    EXPECT_EQ(g_started.load(), 0);
    EXPECT_EQ(std::string(text, n), "error: failed to write the report: No space left on device\n");
  }
}

TEST(Terse, WrapsEvery88Checks) {
  // All the names are in place before the first entry is made, because growing this vector would
  // move the strings that the entries were given.
  std::vector<std::string> names;
  for (int i = 0; i < 100; ++i) names.push_back("t" + std::to_string(i));
  std::vector<CheckEntry> entries;
  for (const std::string& name : names) entries.push_back(entry(name, [] { return RunResult(); }));
  const Table table(entries);
  const Outcome r = run_table(table.span(), {"--format", "terse", "--test-threads", "3"});
  EXPECT_EQ(r.status, 0);
  // 100 checks make one full row of 88 dots, closed with the running count, and a rest of 12
  // without one. All pass, so every mark is a dot and the order in which the three threads finish
  // cannot change the text.
  EXPECT_EQ(masked(r.out), "\nrunning 100 tests\n" + std::string(88, '.') + " 88/100\n" +
                               std::string(12, '.') +
                               "\ntest result: ok. 100 passed; 0 failed; 0 ignored; 0 measured; 0 "
                               "filtered out; finished in X.XXs\n\n");
}

TEST(Json, NamesAndOutputAreEscaped) {
  // The name holds a quote, a backslash, a tab, a control byte and 0xff, a byte that never occurs
  // in valid UTF-8.
  const Table table({entry("q\"b\\s\t\x01\xff", [] {
    vesk::checks::output() << "tab\there \"quoted\"\n";
    return RunResult::failed("bad");
  })});
  Outcome r = run_table(table.span(), {"--list", "--format", "json"});
  // The raw literals are the JSON text exactly as printed, backslashes included. The middle piece
  // is the UTF-8 form of U+FFFD, the replacement character, expected in place of the invalid byte.
  EXPECT_NE(r.out.find(R"("name": "q\"b\\s\t\u0001)"
                       "\xEF\xBF\xBD"
                       R"(", "kind": "unknown")"),
            std::string::npos)
      << r.out;
  r = run_table(table.span(), {"--format", "json"});
  // The captured output and the panic line that follows it share one JSON string, so the check's
  // name is escaped in there as well.
  EXPECT_NE(r.out.find(R"("stdout": "tab\there \"quoted\"\nthread 'q\"b\\s\t\u0001)"),
            std::string::npos)
      << r.out;
}

}  // namespace
}  // namespace checks_test

namespace checks_test {
namespace {

// A reporter of a program's own, as GoogleTest's event listeners are: each event as a line.
class Recorder final : public vesk::checks::Reporter {
 public:
  std::vector<std::string> events;

  void run_started(std::size_t count, std::optional<std::uint64_t>) override {
    events.push_back("run " + std::to_string(count));
  }
  void check_started(const CheckEntry& entry) override {
    events.push_back("start " + std::string(entry.name));
  }
  // The expected events contain no such line: the checks return at once, far below the default
  // threshold of 60 seconds.
  void check_running_long(const CheckEntry& entry, std::chrono::milliseconds) override {
    events.push_back("long " + std::string(entry.name));
  }
  void check_finished(const vesk::checks::CheckReport& report) override {
    // Indexed by the numeric value of the status, so the words must keep the order of that
    // enumeration, and a new status needs a word here.
    static constexpr const char* kWords[] = {"ok", "failed", "ignored"};
    events.push_back(std::string(kWords[static_cast<int>(report.status)]) + " " +
                     std::string(report.entry->name));
  }
  void run_finished(const vesk::checks::RunTotals& totals) override {
    events.push_back("end " + std::to_string(totals.passed) + "/" + std::to_string(totals.failed) +
                     "/" + std::to_string(totals.ignored));
  }
};

TEST(Reporters, AProgramsOwnReporterIsToldEveryEventBesideTheReport) {
  std::vector<CheckEntry> entries = {entry("fine", [] { return RunResult(); }),
                                     entry("broken", [] { return RunResult::failed("no"); }),
                                     entry("skipped", [] { return RunResult(); })};
  // The function would pass if it ran, so "ignored" in the events can come only from this flag.
  // The check is still announced as started before it is reported.
  entries[2].ignore = true;
  const Table table(entries);
  const std::vector<std::string> expected = {"run 3",           "start fine",    "ok fine",
                                             "start broken",    "failed broken", "start skipped",
                                             "ignored skipped", "end 1/1/1"};
  // In this process, and supervised, where the supervising process tells it.
  for (const bool supervised : {false, true}) {
    SCOPED_TRACE(supervised ? "supervised" : "in this process");
    // Declared before the io that holds its address, and new in each round, so events of the first
    // mode cannot pass for those of the second.
    Recorder recorder;
    vesk::checks::RunnerIo io;
    io.reporters = {&recorder};
    // The report itself goes to temporary files and is not read back; this test looks only at the
    // events.
    io.out = std::tmpfile();
    io.err = std::tmpfile();
    // One thread makes the sequence of events fixed, so the whole list can be compared.
    std::vector<std::string_view> args = {"checks", "--test-threads", "1"};
    if (!supervised) args.push_back("--force-run-in-process");
    EXPECT_EQ(vesk::checks::run(table.span(), args, io), 101);
    std::fclose(io.out);
    std::fclose(io.err);
    EXPECT_EQ(recorder.events, expected);
  }
}

}  // namespace
}  // namespace checks_test
