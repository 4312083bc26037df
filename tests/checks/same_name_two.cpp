// The other file that declares `twice.same`.

#include <vesk/checks/suite.hpp>

namespace {
const vesk::checks::Suite<"twice"> two = {
    {"same", [] {}},  // at: two
};
}  // namespace
