// The checks of `sizes`: a table of names and bodies. Failed expectations let a check go on and
// are all reported when it ends; a failed `require` stops it.

#include <cstdint>
#include <optional>
#include <string_view>

#include <vesk/checks/checks.hpp>

#include "sizes.hpp"

namespace {

using namespace vesk::checks;
using sizes::parse_size;

struct Case {
  std::string_view text;
  std::optional<std::uint64_t> bytes;
};

constexpr Case kCases[] = {
    {"0", 0},
    {"512", 512},
    {"10k", 10240},
    {"3M", 3145728},
    {"1G", 1073741824},
    {"", std::nullopt},
    {"k", std::nullopt},
    {"12x", std::nullopt},
    {"-1", std::nullopt},
    {"17179869184G", std::nullopt},  // 2^64 bytes: one too many
};

constexpr Check kChecks[] = {
    {"reads_every_case",
     [] {
       // Every bad row is reported, with its text as a note.
       for (const Case& c : kCases) expect_eq(parse_size(c.text), c.bytes, c.text);
     }},
    {"units_are_powers_of_1024",
     [] {
       const std::optional<std::uint64_t> kilo = parse_size("1k");
       require(kilo.has_value(), "kilo.has_value()");  // the rest needs it
       expect_eq(parse_size("1M"), *kilo * *kilo);
       expect_lt(parse_size("1023k"), parse_size("1M"));
     }},
    {"largest_size",
     [] {
       expect_eq(parse_size("18446744073709551615"), UINT64_MAX);
       expect_eq(parse_size("17179869183G"), UINT64_MAX >> 30 << 30);
     }},
};

}  // namespace

int main(int argc, char** argv) {
  return run_main(registry_of<kChecks>, argc, argv);
}
