#pragma once
// For those who want the condition quoted without writing it twice: `VESK_EXPECT(a == b)`
// records "assertion failed: a == b" unless it holds, `VESK_REQUIRE` aborts. The rest of the
// library needs no macro; this header is the only one that defines any, and only these.

#include <vesk/checks/expect.hpp>

#define VESK_EXPECT(...) ::vesk::checks::expect(static_cast<bool>(__VA_ARGS__), #__VA_ARGS__)
#define VESK_REQUIRE(...) ::vesk::checks::require(static_cast<bool>(__VA_ARGS__), #__VA_ARGS__)
