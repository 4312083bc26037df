#include <vesk/text/shown.hpp>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include <vesk/text/escape.hpp>
#include <vesk/text/utf8.hpp>
#include "text_test_support.hpp"

namespace vesk::text {
namespace {

using namespace std::string_view_literals;

TEST(Shown, OrdinaryWordsAsTheyAreOthersEscaped) {
  struct Case {
    std::string_view word;
    std::string_view as_word;  // shown_word
    std::string_view bare;     // shown_bare
  };
  const Case cases[] = {
      {"send"sv, "'send'"sv, "send"sv},
      {""sv, "''"sv, ""sv},
      {"sënd"sv, "'sënd'"sv, "sënd"sv},
      {"日本語 🦀"sv, "'日本語 🦀'"sv, "日本語 🦀"sv},
      // Letters with combining marks, joiners in emoji, a no-break space: ordinary text.
      {"cafe\u0301 👩\u200d💻\u00a0x"sv, "'cafe\u0301 👩\u200d💻\u00a0x'"sv,
       "cafe\u0301 👩\u200d💻\u00a0x"sv},
      {"it's \"C:\\x\""sv, "'it's \"C:\\x\"'"sv, "it's \"C:\\x\""sv},
      // Controls: C0, DEL and C1, each spelled out as records spell them.
      {"\x1b]0;owned\a"sv, R"("\u{1b}]0;owned\u{7}")"sv, R"("\u{1b}]0;owned\u{7}")"sv},
      {"\x1b[2J"sv, R"("\u{1b}[2J")"sv, R"("\u{1b}[2J")"sv},
      {"a\tb\nc\rd\0e"sv, R"("a\tb\nc\rd\0e")"sv, R"("a\tb\nc\rd\0e")"sv},
      {"del\x7f"sv, R"("del\u{7f}")"sv, R"("del\u{7f}")"sv},
      {"\u0085\u009b31m"sv, R"("\u{85}\u{9b}31m")"sv, R"("\u{85}\u{9b}31m")"sv},
      // Bidirectional controls, line and paragraph separators.
      {"\u202eevil"sv, R"("\u{202e}evil")"sv, R"("\u{202e}evil")"sv},
      {"a\u2066b\u2069\u200e\u200f\u061c"sv, R"("a\u{2066}b\u{2069}\u{200e}\u{200f}\u{61c}")"sv,
       R"("a\u{2066}b\u{2069}\u{200e}\u{200f}\u{61c}")"sv},
      {"1\u20282\u2029"sv, R"("1\u{2028}2\u{2029}")"sv, R"("1\u{2028}2\u{2029}")"sv},
      // Bytes that are not UTF-8: stray, truncated, overlong, a surrogate.
      {"\xff\xfe"sv, R"("\xff\xfe")"sv, R"("\xff\xfe")"sv},
      {"s\xc3nd"sv, R"("s\xc3nd")"sv, R"("s\xc3nd")"sv},
      {"\xc0\xaf\xed\xa0\x80"sv, R"("\xc0\xaf\xed\xa0\x80")"sv, R"("\xc0\xaf\xed\xa0\x80")"sv},
      // Once escaped, quotes and backslashes are too, so the form reads back unambiguously.
      {"\"\\\x1b"sv, R"("\"\\\u{1b}")"sv, R"("\"\\\u{1b}")"sv},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(text::quoted(c.word));
    EXPECT_EQ(shown_word(c.word), c.as_word);
    EXPECT_EQ(shown_bare(c.word), c.bare);
  }
  // A bare name that begins with a double quote would read as an escaped one: it is escaped.
  EXPECT_EQ(shown_bare("\"\\u{1b}\""), R"("\"\\u{1b}\"")");
  EXPECT_EQ(shown_word("\"x\""), "'\"x\"'");
}

// Every code point and every awkward byte string: what needs escaping is exactly the listed
// characters and the bytes that are not UTF-8, and nothing shown holds any of them raw.
TEST(Shown, NothingShownHoldsAControlABidiControlOrABadByte) {
  const auto disruptive = [](char32_t c) {
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x61c || c == 0x200e || c == 0x200f ||
           (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069) || c == 0x2028 ||
           c == 0x2029;
  };
  const auto check = [](const std::string& s) {
    const std::string word = shown_word(s);
    const std::string bare = shown_bare(s);
    ASSERT_FALSE(needs_escaping(word)) << text::quoted(s);
    ASSERT_FALSE(needs_escaping(bare)) << text::quoted(s);
    ASSERT_TRUE(word == text::quoted(s) || word == "'" + s + "'") << text::quoted(s);
  };
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::string s = test_support::encode(c);
    ASSERT_EQ(needs_escaping(s), disruptive(c)) << std::hex << static_cast<unsigned>(c);
    ASSERT_EQ(needs_escaping("ok " + s + " ok"), disruptive(c));
  }
  test_support::for_each_awkward_string([&](const std::string& s) {
    if (!is_valid_utf8(s)) {
      ASSERT_TRUE(needs_escaping(s)) << text::quoted(s);
    }
    check(s);
  });
}

}  // namespace
}  // namespace vesk::text
