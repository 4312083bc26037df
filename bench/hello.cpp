// The yardstick for start-up: the least a statically linked C++ program does.
#include <cstdio>

int main() {
  std::puts("hello");
  return 0;
}
