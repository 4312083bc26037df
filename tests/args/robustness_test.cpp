// Garbage in: every vector ends in matches or in a typed error, never in a crash.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <vesk/args/parse.hpp>
#include <vesk/text/utf8.hpp>
#include "toy_grammar.hpp"

namespace vesk::args {
namespace {

using toy::Argv;
using toy::kTool;

// Feeds the parser 5000 short argument lists and checks that each gives readable matches or a
// well-formed error. Garbage mixes words the toy grammar knows, or nearly knows, with raw bytes,
// so rounds get past the first lookup. Its fixed seed lets a failing round come up again on a
// rerun.
constexpr std::string_view kWords[] = {
    "add",        "a",         "run",     "secret",    "remote", "show",
    "prune",      "pick",      "help",    "x",         "-",      "--",
    "=",          "-m",        "-f",      "-q",        "-h",     "-V",
    "--help",     "--version", "--count", "--limit",   "--path", "--force",
    "--dry",      "--message", "--tag",   "--verbose", "--file", "--url",
    "--left",     "--right",   "0",       "5",         "-5",     "18446744073709551616",
    "4294967296", "\xFF",      "\xC3",
};

class Garbage {
 public:
  explicit Garbage(std::uint32_t seed) : rng_(seed) {}

  std::vector<std::string> vector() {
    std::vector<std::string> out(below(9));
    for (std::string& w : out) w = word();
    return out;
  }

 private:
  // Gives 0 to n - 1, so n must not be zero.
  std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(rng_() % n); }

  std::string known() { return std::string(kWords[below(std::size(kWords))]); }

  // Zero to six bytes of any value, NUL and broken UTF-8 included.
  std::string bytes() {
    std::string out(below(7), '\0');
    for (char& c : out) c = static_cast<char>(below(256));
    return out;
  }

  std::string word() {
    switch (below(6)) {
      case 0:
      case 1:
        return known();
      case 2:
        return known() + "=" + (below(2) ? known() : bytes());
      case 3: {
        std::string cluster = "-";
        // The literal has nine characters, so below(9) reaches the last byte, a lone UTF-8 lead
        // byte, but not the terminator.
        for (std::uint32_t n = below(4) + 1; n > 0; --n) cluster += "fmqhVz=-\xC3"[below(9)];
        return cluster + (below(2) ? bytes() : "");
      }
      case 4:
        return (below(2) ? "--" : "-") + bytes();
      default:
        return bytes();
    }
  }

  std::mt19937 rng_;
};

TEST(Robustness, GarbageEndsInMatchesOrInATypedError) {
  Garbage garbage(20240611);
  int matched = 0;
  for (int round = 0; round < 5000; ++round) {
    const std::vector<std::string> words = garbage.vector();
    // Argv owns copies of the words and is declared before the result, so the matches that borrow
    // from it stay valid.
    const Argv argv(std::vector<std::string_view>(words.begin(), words.end()));
    auto result = parse(kTool, argv.views);
    if (result) {
      ++matched;
      // No generated word can spell this marker, so finding it means a value could not be taken
      // out as its declared type.
      EXPECT_EQ(toy::render(*result).find("<unreadable>"), std::string::npos);
      continue;
    }
    const Error& error = result.error();
    const std::string& message = error.message();
    SCOPED_TRACE(error.debug_string());
    ASSERT_NE(to_string(error.kind()), "unknown");
    // Must hold even when the refused word itself is not UTF-8.
    EXPECT_TRUE(text::is_valid_utf8(message));
    // Help and version requests arrive as errors too, but with their own text instead of the
    // reason, usage and hint layout.
    switch (error.kind()) {
      case ErrorKind::help_shown:
      case ErrorKind::help_on_missing_arguments:
        EXPECT_NE(message.find("Usage: "), std::string::npos);
        EXPECT_TRUE(message.ends_with("\n"));
        break;
      case ErrorKind::version_shown:
        EXPECT_EQ(message, "tool 1.2.3\n");
        break;
      default:
        EXPECT_TRUE(message.starts_with("error: " + error.reason() + "\n\nUsage: tool"));
        EXPECT_TRUE(message.ends_with("\n\nFor more information, try '--help'.\n"));
        EXPECT_EQ(error.exit_code(), 2);
    }
  }
  EXPECT_GT(matched, 0);  // the mix reaches the matching paths too
}

}  // namespace
}  // namespace vesk::args
