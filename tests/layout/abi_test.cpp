// The layout of the public types programs hold by value, as the layout generation in
// <vesk/abi.hpp> promises it. A type that grows, shrinks or moves its alignment fails here: then
// change VESK_ABI with it, so that programs built against the old headers fail to link with the
// new libraries instead of reading past the objects they hold.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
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
    VESK_LAYOUT(checks::FormatRegistration, 16, 8),
    VESK_LAYOUT(checks::ReportFormat, 48, 8),
    VESK_LAYOUT(checks::ReportStyle, 104, 8),
    VESK_LAYOUT(checks::Reporter, 8, 8),
    VESK_LAYOUT(checks::Writer, 24, 8),
    VESK_LAYOUT(checks::RunResult, 40, 8),
    VESK_LAYOUT(checks::RunnerIo, 40, 8),
    VESK_LAYOUT(checks::SourceLocation, 16, 8),
    VESK_LAYOUT(checks::CheckReport, 184, 8),
    VESK_LAYOUT(checks::RunTotals, 120, 8),
    VESK_LAYOUT(gen::Tree, 56, 8),
    VESK_LAYOUT(gen::Node, 256, 8),
};

// The place of a virtual function in its class's table, which a program's override is called
// through: in the Itanium C++ ABI, a pointer to a virtual member holds 1 + its byte offset.
template <class F>
std::ptrdiff_t slot_of(F function) {
  static_assert(sizeof(F) == 2 * sizeof(std::ptrdiff_t));
  std::ptrdiff_t parts[2];
  std::memcpy(parts, &function, sizeof parts);
  return (parts[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

struct Slot {
  std::string_view function;
  std::ptrdiff_t slot;
  std::ptrdiff_t recorded;
};

#define VESK_SLOT(T, f, slot) \
  { #T "::" #f, slot_of(&vesk::T::f), slot }

TEST(Abi, PublicTypesKeepTheLayoutOfTheirGeneration) {
#if !defined(__x86_64__) || !defined(__GLIBCXX__)
  GTEST_SKIP() << "layouts are recorded for x86-64 with libstdc++";
#endif
  EXPECT_STREQ(VESK_STR(VESK_ABI), "v2") << "record the layouts of the new generation here";
  for (const Layout& l : kLayouts)
    EXPECT_TRUE(l.size == l.recorded_size && l.align == l.recorded_align)
        << l.type << " is now " << l.size << " bytes aligned to " << l.align << ", was "
        << l.recorded_size << " aligned to " << l.recorded_align
        << ": change VESK_ABI in <vesk/abi.hpp> and record the new layout";
  // Slots 0 and 1 hold the destructor.
  const Slot slots[] = {
      VESK_SLOT(checks::Reporter, run_started, 2),
      VESK_SLOT(checks::Reporter, check_started, 3),
      VESK_SLOT(checks::Reporter, check_running_long, 4),
      VESK_SLOT(checks::Reporter, check_finished, 5),
      VESK_SLOT(checks::Reporter, run_finished, 6),
      VESK_SLOT(checks::Reporter, iteration_started, 7),
      VESK_SLOT(checks::Reporter, iteration_finished, 8),
      VESK_SLOT(checks::Reporter, list_started, 9),
      VESK_SLOT(checks::Reporter, check_listed, 10),
      VESK_SLOT(checks::Reporter, list_finished, 11),
      VESK_SLOT(checks::FileReporter, error, 12),
  };
  for (const Slot& s : slots)
    EXPECT_EQ(s.slot, s.recorded) << s.function << " moved in its virtual table: change VESK_ABI "
                                  << "in <vesk/abi.hpp> and record the new place";
}

}  // namespace
