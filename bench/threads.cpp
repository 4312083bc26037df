// The floor under cli_parse's start-up: a statically linked program that starts 48 threads the
// way the runner starts its checks (at most one per processor at once, each handing its result
// back through a condition variable, polled for briefly before sleeping; a thread is joined one
// report later; each starts on the main thread's processor, which keeps the main thread between
// starts, and is given every processor back at once, as the runner does with a check that runs
// alone or follows a short one; one line printed per thread) and does nothing else.
//
// With `--in-child` the threads run in a fork of the program, which tells the parent through a
// pipe that it is done; the parent exits as soon as it hears it, without waiting for the child
// to end. That is less than any supervisor does (it also hears every check and reaps its test
// process), so the difference between the two is the least a test process costs here.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

#include <vesk/checks/detail/placement.hpp>

namespace {

void start_threads() {
  using Clock = std::chrono::steady_clock;
  constexpr int kThreads = 48;
  constexpr std::chrono::microseconds kPollFor{50};
  const unsigned at_once = std::max(1u, std::thread::hardware_concurrency());
  std::mutex mutex;
  std::condition_variable ready;
  std::vector<int> done;
  std::atomic<int> handed_over{0};
  std::deque<std::pair<int, std::thread>> running;
  std::thread finished;
  int started = 0;
  vesk::checks::detail::Placement placement;
  for (int taken = 0; taken < kThreads; ++taken) {
    while (started < kThreads && running.size() < at_once) {
      const int id = started++;
      const bool beside = running.empty() || taken > 0;
      if (beside) {
        placement.keep_here();
      } else {
        placement.let_go();
      }
      running.emplace_back(id, std::thread([&, id, beside] {
                             if (beside) placement.free_current_thread();
                             {
                               const std::lock_guard<std::mutex> lock(mutex);
                               done.push_back(id);
                               handed_over.fetch_add(1, std::memory_order_release);
                             }
                             ready.notify_one();
                           }));
    }
    const Clock::time_point until = Clock::now() + kPollFor;
    while (handed_over.load(std::memory_order_acquire) == taken && Clock::now() < until) {
      std::this_thread::yield();
    }
    std::unique_lock<std::mutex> lock(mutex);
    ready.wait(lock, [&] { return !done.empty(); });
    const int id = done.back();
    done.pop_back();
    lock.unlock();
    const auto it =
        std::find_if(running.begin(), running.end(), [id](const auto& r) { return r.first == id; });
    if (finished.joinable()) finished.join();
    finished = std::move(it->second);
    running.erase(it);
    std::printf("thread %d ... ok\n", id);
  }
  finished.join();
}

}  // namespace

int main(int argc, char** argv) {
  const bool in_child = argc > 1 && std::string_view(argv[1]) == "--in-child";
  if (!in_child) {
    start_threads();
    return 0;
  }
  int done[2];
  if (::pipe(done) != 0) return 1;
  const pid_t pid = ::fork();
  if (pid < 0) return 1;
  if (pid == 0) {
    ::close(done[0]);
    start_threads();
    std::fflush(stdout);
    const char byte = 0;
    ::_exit(::write(done[1], &byte, 1) == 1 ? 0 : 1);
  }
  ::close(done[1]);
  char byte = 1;
  return ::read(done[0], &byte, 1) == 1 && byte == 0 ? 0 : 1;
}
