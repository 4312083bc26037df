// Record renderings built by hand: how field values compose inside a record, with values the
// parser would rarely hand over.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include <vesk/cli/records.hpp>
#include <vesk/cli/render.hpp>

namespace vesk::cli {
namespace {

using namespace std::string_literals;

// Builds command records directly, without the parser, and compares the exact text that render
// gives them. The first test covers quoting and escaping inside fields, the second nested records,
// records without fields, empty lists and number limits.
TEST(Render, TrickyTextsStayQuotedInsideRecords) {
  // The s suffix keeps the text after the NUL; a plain literal converted to a string would end at
  // "nul".
  const Commands send{Commands::Send{"say \"hi\"", "nul\0in"s, "rtl\u202Eoverride", true}};
  EXPECT_EQ(render(send), R"(Send { target: "say \"hi\"", from: Some("nul\0in"), )"
                          R"(reply_to: Some("rtl\u{202e}override"), deferred: true })");

  const Commands alarm{
      Commands::NewAlarm{"me", "5m", std::filesystem::path("dir/\xff.txt"), {"a\\b", "", "tab\t"}}};
  EXPECT_EQ(render(alarm),
            R"(NewAlarm { self_id: "me", time_spec: "5m", message_file: Some("dir/\xff.txt"), )"
            R"(message: ["a\\b", "", "tab\t"] })");
}

TEST(Render, NestedAndEmptyRecords) {
  // The nested command is rendered by its own name, with no trace of the LiveCommands layer that
  // wraps it.
  EXPECT_EQ(render(Commands{Commands::Live{LiveCommands{LiveCommands::Stop{"myid", false}}}}),
            R"(Live { command: Stop { id: Some("myid"), all: false } })");
  EXPECT_EQ(render(Commands{Commands::Live{LiveCommands{LiveCommands::ListPsyches{}}}}),
            "Live { command: ListPsyches }");
  EXPECT_EQ(render(LiveCommands{LiveCommands::AmendSignoff{"d", {}}}),
            R"(AmendSignoff { self_id: "d", message: [] })");
  EXPECT_EQ(render(Commands{Commands::GsdSetup{}}), "GsdSetup");
  EXPECT_EQ(render(Commands{Commands::Stop{std::nullopt, true}}), "Stop { id: None, all: true }");
  // These are the largest 64-bit and 32-bit unsigned values, so a rendering through a signed type
  // of the same width would show negative numbers.
  EXPECT_EQ(render(Commands{Commands::PsycheWrapper{"me", 18446744073709551615u, 4294967295u,
                                                    "line\r\n", "1"}}),
            R"(PsycheWrapper { self_id: "me", period: 18446744073709551615, gen: 4294967295, )"
            R"(session_name: "line\r\n", pulse_psyche: "1" })");
}

}  // namespace
}  // namespace vesk::cli
