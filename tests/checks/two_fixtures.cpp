// One suite name with two fixture types, and a name made empty at run time: both refused when
// the run starts, each saying where.

#include <string>

#include <vesk/checks/suite.hpp>

namespace {
struct A {};
struct B {};
const vesk::checks::Suite<"Shared", A> first = {{"a", [](A&) {}}};      // at: first
const vesk::checks::Suite<"Shared", B> second = {{"b", [](B&) {}}};     // at: second
const vesk::checks::Suite<"Empty"> unnamed = {{std::string(), [] {}}};  // at: empty
}  // namespace
