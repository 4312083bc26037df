// `cli_parse`: hands the registry of parse checks to the check runner, which reads its own
// options from the command line, runs the checks and reports.

#include <vesk/checks/runner.hpp>
#include "cli_parse.hpp"

int main(int argc, char** argv) {
  return vesk::checks::run_main(vesk::suite::check_registry(), argc, argv);
}
