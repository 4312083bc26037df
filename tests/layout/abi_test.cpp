// The layout of the public types programs hold by value, as the layout generation in
// <vesk/abi.hpp> promises it. A type that grows, shrinks or moves its alignment fails here: then
// change VESK_ABI with it, so that programs built against the old headers fail to link with the
// new libraries instead of reading past the objects they hold.

#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>

#include <vesk/args/args.hpp>
#include <vesk/args/environment.hpp>
#include <vesk/args/exit.hpp>
#include <vesk/checks/checks.hpp>
#include <vesk/gen/gen.hpp>

namespace {

#define VESK_STR2(x) #x
#define VESK_STR(x) VESK_STR2(x)

struct Layout {
  std::string_view type;
  std::size_t size;
  std::size_t align;
  std::size_t recorded_size;
  std::size_t recorded_align;
};

#define VESK_LAYOUT(T, size, align) \
  { #T, sizeof(vesk::T), alignof(vesk::T), size, align }

// Recorded for x86-64 with libstdc++, the platform the package is built for.
constexpr Layout kLayouts[] = {
    VESK_LAYOUT(args::Arg, 336, 8),
    VESK_LAYOUT(args::Command, 192, 8),
    VESK_LAYOUT(args::Error, 376, 8),
    VESK_LAYOUT(args::Matches, 704, 8),
    VESK_LAYOUT(args::Environment, 32, 8),
    VESK_LAYOUT(args::ExitPolicy, 24, 8),
    VESK_LAYOUT(args::Style, 16, 8),
    VESK_LAYOUT(checks::Check, 112, 8),
    VESK_LAYOUT(checks::CheckSettings, 56, 8),
    VESK_LAYOUT(checks::Context, 56, 8),
    VESK_LAYOUT(checks::Options, 240, 8),
    VESK_LAYOUT(checks::RunResult, 40, 8),
    VESK_LAYOUT(checks::RunnerIo, 40, 8),
    VESK_LAYOUT(checks::SourceLocation, 16, 8),
    VESK_LAYOUT(checks::CheckReport, 184, 8),
    VESK_LAYOUT(checks::RunTotals, 120, 8),
    VESK_LAYOUT(gen::Tree, 56, 8),
    VESK_LAYOUT(gen::Node, 256, 8),
};

TEST(Abi, PublicTypesKeepTheLayoutOfTheirGeneration) {
#if !defined(__x86_64__) || !defined(__GLIBCXX__)
  GTEST_SKIP() << "layouts are recorded for x86-64 with libstdc++";
#endif
  EXPECT_STREQ(VESK_STR(VESK_ABI), "v1") << "record the layouts of the new generation here";
  for (const Layout& l : kLayouts)
    EXPECT_TRUE(l.size == l.recorded_size && l.align == l.recorded_align)
        << l.type << " is now " << l.size << " bytes aligned to " << l.align << ", was "
        << l.recorded_size << " aligned to " << l.recorded_align
        << ": change VESK_ABI in <vesk/abi.hpp> and record the new layout";
}

}  // namespace
