// Mistakes in writing checks, refused while compiling: each CASE_ macro makes one. Without one
// the file compiles.

#include <vesk/checks/check.hpp>
#include <vesk/checks/expect.hpp>

namespace {

using namespace vesk::checks;

struct Unprintable {
  bool operator==(const Unprintable&) const = default;
};

constexpr Check kChecks[] = {
    {"first", [] { expect_eq(1, 1); }},
#if defined(CASE_duplicate_name)
    {"first", [] {}},
#elif defined(CASE_empty_name)
    {"", [] {}},
#elif defined(CASE_unprintable_value)
    {"unprintable", [] { expect_eq(Unprintable{}, Unprintable{}); }},
#endif
};

constexpr auto& kRegistry = registry_of<kChecks>;

}  // namespace

int main() {
  return kRegistry.size() == 1 ? 0 : 1;
}
