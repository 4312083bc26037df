// The floor under cli_parse's start-up: a statically linked program that starts 48 threads the
// way the runner starts its checks (at most one per processor at once, each handing its result
// back through a condition variable, one line printed per thread) and does nothing else.
#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

int main() {
  constexpr int kThreads = 48;
  const unsigned at_once = std::max(1u, std::thread::hardware_concurrency());
  std::mutex mutex;
  std::condition_variable ready;
  std::vector<int> done;
  std::deque<std::thread> running;
  int started = 0;
  for (int finished = 0; finished < kThreads; ++finished) {
    while (started < kThreads && running.size() < at_once) {
      running.emplace_back([&, id = started++] {
        {
          const std::lock_guard<std::mutex> lock(mutex);
          done.push_back(id);
        }
        ready.notify_one();
      });
    }
    std::unique_lock<std::mutex> lock(mutex);
    ready.wait(lock, [&] { return !done.empty(); });
    const int id = done.back();
    done.pop_back();
    lock.unlock();
    running.front().join();
    running.pop_front();
    std::printf("thread %d ... ok\n", id);
  }
  return 0;
}
