// One of two files that declare the same check: the run must refuse both, saying where each is.

#include <vesk/checks/suite.hpp>

namespace {
const vesk::checks::Suite<"twice"> one = {
    {"same", [] {}},  // at: one
    {"only_here", [] {}},
};
}  // namespace
