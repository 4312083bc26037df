#pragma once
// The runner's command line as programs see it: its declaration, `options_command()` (in
// runner.hpp), to describe it in completions or a manual page. The options themselves are the
// runner's own, so that a new one changes no public layout.

#include <vesk/checks/runner.hpp>
