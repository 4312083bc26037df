#include <vesk/text/utf8.hpp>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "text_test_support.hpp"

namespace vesk::text {
namespace {

using namespace std::string_view_literals;
using test_support::encode_as;
using test_support::natural_length;

struct DecodeCase {
  std::string_view bytes;
  char32_t code_point;  // meaningful only when valid
  std::size_t length;
  bool valid;
};

TEST(DecodeOne, AcceptsWellFormedAndRejectsTheRest) {
  const DecodeCase cases[] = {
      {"A"sv, U'A', 1, true},
      {"\0"sv, 0, 1, true},
      {"\x7F"sv, 0x7F, 1, true},
      // The edges of each length and of each restricted second-byte range.
      {"\xC2\x80"sv, 0x80, 2, true},
      {"\xDF\xBF"sv, 0x7FF, 2, true},
      {"\xE0\xA0\x80"sv, 0x800, 3, true},
      {"\xED\x9F\xBF"sv, 0xD7FF, 3, true},
      {"\xEE\x80\x80"sv, 0xE000, 3, true},
      {"\xEF\xBF\xBF"sv, 0xFFFF, 3, true},
      {"\xF0\x90\x80\x80"sv, 0x10000, 4, true},
      {"\xF4\x8F\xBF\xBF"sv, 0x10FFFF, 4, true},
      // Only the first sequence is decoded.
      {"\xC3\xA9\xC3\xA9"sv, 0xE9, 2, true},
      // Stray continuation bytes and bytes that never lead.
      {"\x80"sv, 0, 1, false},
      {"\xBF\x80"sv, 0, 1, false},
      {"\xF5\x80\x80\x80"sv, 0, 1, false},
      {"\xFE"sv, 0, 1, false},
      {"\xFF"sv, 0, 1, false},
      // Overlong forms.
      {"\xC0\xAF"sv, 0, 1, false},
      {"\xC1\xBF"sv, 0, 1, false},
      {"\xE0\x9F\xBF"sv, 0, 1, false},
      {"\xF0\x8F\xBF\xBF"sv, 0, 1, false},
      // Surrogates and values above U+10FFFF.
      {"\xED\xA0\x80"sv, 0, 1, false},
      {"\xED\xBF\xBF"sv, 0, 1, false},
      {"\xF4\x90\x80\x80"sv, 0, 1, false},
      // Truncated sequences, at the end of input or cut by a byte that does not continue.
      {"\xC3"sv, 0, 1, false},
      {"\xE6\x97"sv, 0, 1, false},
      {"\xF0\x9F\x98"sv, 0, 1, false},
      {"\xC3"
       "A"sv,
       0, 1, false},
      {"\xE6\x97"
       "A"sv,
       0, 1, false},
      {"\xE6\xC3\xA9"sv, 0, 1, false},
      {"\xF0\x9F\x98\xC0"sv, 0, 1, false},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.bytes)));
    const Decoded d = decode_one(c.bytes);
    EXPECT_EQ(d.valid, c.valid);
    EXPECT_EQ(d.length, c.length);
    if (c.valid) {
      EXPECT_EQ(static_cast<unsigned>(d.code_point), static_cast<unsigned>(c.code_point));
    }
  }
}

// A view cut from a longer buffer: the bytes after its end would complete the sequence.
TEST(DecodeOne, ReadsNothingPastTheView) {
  const std::string_view whole = "\xE6\x97\xA5\xF0\x9F\x98\x80";
  EXPECT_FALSE(decode_one(whole.substr(0, 0)).valid);
  EXPECT_EQ(decode_one(whole.substr(0, 0)).length, 1u);
  EXPECT_FALSE(decode_one(whole.substr(0, 2)).valid);
  EXPECT_FALSE(decode_one(whole.substr(3, 3)).valid);
  EXPECT_FALSE(is_valid_utf8(whole.substr(0, 6)));
  EXPECT_EQ(lossy(whole.substr(1, 2)), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

// Every bit pattern in every length: it decodes exactly when it is the shortest form of a
// scalar value, and then to that value. Trailing bytes must not be taken in.
TEST(DecodeOne, AgreesWithTheBitLayoutForEveryLength) {
  for (char32_t cp = 0; cp <= 0x1FFFFF; ++cp) {
    const bool scalar = cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    // Overlong forms only exist for small values; above U+FFFF checking the natural length is
    // enough.
    const std::size_t shortest = natural_length(cp);
    const std::size_t longest = cp < 0x10000 ? 4 : shortest;
    for (std::size_t length = shortest; length <= longest; ++length) {
      const std::string bytes = encode_as(cp, length) + "\x80";
      const Decoded d = decode_one(bytes);
      const bool expect_valid = scalar && length == shortest;
      if (d.valid != expect_valid || (expect_valid && (d.code_point != cp || d.length != length)) ||
          (!expect_valid && d.length != 1)) {
        ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(cp) << " in " << std::dec
                      << length << " bytes: valid=" << d.valid << " length=" << d.length
                      << " code point=" << std::hex << static_cast<unsigned>(d.code_point);
        return;
      }
    }
  }
}

TEST(IsValidUtf8, Cases) {
  EXPECT_TRUE(is_valid_utf8(""));
  EXPECT_TRUE(is_valid_utf8("plain ascii text that is longer than a word"));
  EXPECT_TRUE(is_valid_utf8("h\xC3\xA9llo \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80 end"));
  EXPECT_TRUE(is_valid_utf8("with\0nul"sv));
  EXPECT_FALSE(is_valid_utf8("ends truncated \xE6\x97"));
  EXPECT_FALSE(is_valid_utf8("\xED\xA0\x80\xED\xB0\x80"));  // a surrogate pair, CESU-style
  EXPECT_FALSE(is_valid_utf8("\xC0\x80"));                  // overlong NUL
}

// The word-at-a-time ASCII scan must not skip a bad byte wherever it sits.
TEST(IsValidUtf8, FindsABadByteAtEveryOffset) {
  for (std::size_t at = 0; at < 40; ++at) {
    std::string bytes(40, 'a');
    bytes[at] = '\xFF';
    EXPECT_FALSE(is_valid_utf8(bytes)) << "bad byte at " << at;
    bytes[at] = '\x7F';
    EXPECT_TRUE(is_valid_utf8(bytes)) << "DEL at " << at;
  }
}

TEST(Lossy, ReplacesEachBadByteAndKeepsTheRest) {
  const struct {
    std::string_view input;
    std::string_view expected;
  } cases[] = {
      {""sv, ""sv},
      {"h\xC3\xA9llo \xF0\x9F\x98\x80"sv, "h\xC3\xA9llo \xF0\x9F\x98\x80"sv},
      {"a\xFF"
       "b"sv,
       "a\xEF\xBF\xBD"
       "b"sv},
      {"\xE6\x97"
       "a"sv,
       "\xEF\xBF\xBD\xEF\xBF\xBD"
       "a"sv},
      {"\xC0\xAF"sv, "\xEF\xBF\xBD\xEF\xBF\xBD"sv},
      {"\xED\xA0\x80"sv, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"sv},
      {"\xF4\x90\x80\x80"sv, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"sv},
      {"0123456789abcdef\x80"
       "0123456789\0x"sv,
       "0123456789abcdef\xEF\xBF\xBD"
       "0123456789\0x"sv},
      {"\xE6\xC3\xA9"sv, "\xEF\xBF\xBD\xC3\xA9"sv},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lossy(c.input), c.expected) << ::testing::PrintToString(std::string(c.input));
  }
}

TEST(Utf8, AwkwardStringsStayInBoundsAndLossyIsValid) {
  int failures = 0;
  test_support::for_each_awkward_string([&failures](const std::string& bytes) {
    const Decoded d = decode_one(bytes);
    const std::string repaired = lossy(bytes);
    const bool ok = d.length >= 1 && d.length <= bytes.size() && (d.valid || d.length == 1) &&
                    is_valid_utf8(repaired) && (repaired == bytes) == is_valid_utf8(bytes);
    if (!ok && ++failures <= 5) {
      ADD_FAILURE() << ::testing::PrintToString(bytes) << " valid=" << d.valid
                    << " length=" << d.length << " lossy=" << ::testing::PrintToString(repaired);
    }
  });
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace vesk::text
