// The `main` of vesk::checks_main: every check the program declared, under its command line.

#include <vesk/checks/runner.hpp>

int main(int argc, char** argv) {
  return vesk::checks::run_main(argc, argv);
}
