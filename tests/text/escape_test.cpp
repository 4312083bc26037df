/*
 * Checks the quoted rendering of text and the printable-character rule behind it. Fixed cases pin
 * exact renderings, then a sweep over awkward byte strings renders each one, requires every
 * decoded character to be printable and reads the result back through a small parser kept here.
 * The remaining tests hold is_printable and its committed table against Unicode data installed on
 * the machine. Those tests skip when the data is absent or names a different Unicode version than
 * the table, so a pass on such a machine says nothing about the table.
 */
#include <vesk/text/escape.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <vesk/text/utf8.hpp>
#include "text_test_support.hpp"

namespace vesk::text {
namespace {

using namespace std::string_view_literals;

// One rendering and its expected form. The views point into string literals, so they stay valid
// for the whole run.
struct QuoteCase {
  const char* what;
  std::string_view input;
  std::string_view expected;
};

TEST(Quoted, RendersTrickyTexts) {
  // The sv suffix carries the length, so the case with an embedded NUL keeps the bytes after it.
  // Some inputs are split into adjacent literals because a hex escape takes every hex digit that
  // follows: "\xff" directly followed by b would be read as one oversized escape.
  const QuoteCase cases[] = {
      {"empty", ""sv, R"("")"sv},
      {"ascii and space", "hello world"sv, R"("hello world")"sv},
      {"single quote", "it's"sv, R"("it's")"sv},
      {"double quote", "say \"hi\""sv, R"("say \"hi\"")"sv},
      {"backslash", "a\\b\\n"sv, R"("a\\b\\n")"sv},
      {"line feed, return, tab", "a\nb\rc\td"sv, R"("a\nb\rc\td")"sv},
      {"nul", "a\0b"sv, R"("a\0b")"sv},
      {"escape", "\x1b[31m"sv, R"("\u{1b}[31m")"sv},
      {"other C0 control", "\x01"sv, R"("\u{1}")"sv},
      {"delete", "\x7f"sv, R"("\u{7f}")"sv},
      {"C1 control", "\u0085"sv, R"("\u{85}")"sv},
      {"right-to-left override", "abc\u202Edef"sv, R"("abc\u{202e}def")"sv},
      {"zero width space", "a\u200Bb"sv, R"("a\u{200b}b")"sv},
      {"no-break space", "a\u00A0b"sv, R"("a\u{a0}b")"sv},
      {"ideographic space", "\u3000"sv, R"("\u{3000}")"sv},
      {"combining accent", "e\u0301"sv, R"("e\u{301}")"sv},
      {"enclosing mark", "1\u20DD"sv, R"("1\u{20dd}")"sv},
      {"soft hyphen", "\u00AD"sv, R"("\u{ad}")"sv},
      {"byte order mark", "\uFEFF"sv, R"("\u{feff}")"sv},
      {"line separator", "\u2028"sv, R"("\u{2028}")"sv},
      {"paragraph separator", "\u2029"sv, R"("\u{2029}")"sv},
      {"private use", "\uE000"sv, R"("\u{e000}")"sv},
      {"private use, plane 15", "\U000F0000"sv, R"("\u{f0000}")"sv},
      {"unassigned", "\u0378"sv, R"("\u{378}")"sv},
      {"noncharacter", "\uFFFF"sv, R"("\u{ffff}")"sv},
      {"last code point", "\U0010FFFF"sv, R"("\u{10ffff}")"sv},
      {"accented letter", "caf\u00E9"sv, "\"caf\u00E9\""sv},
      {"CJK", "\u65E5\u672C"sv, "\"\u65E5\u672C\""sv},
      {"CJK inside a range entry", "\U00020000\uAC00"sv, "\"\U00020000\uAC00\""sv},
      {"emoji", "\U0001F600"sv, "\"\U0001F600\""sv},
      {"replacement character", "\uFFFD"sv, "\"\uFFFD\""sv},
      {"invalid byte",
       "a\xff"
       "b"sv,
       R"("a\xffb")"sv},
      {"stray continuation", "\x80"sv, R"("\x80")"sv},
      {"truncated sequence", "\xe6\x97"sv, R"("\xe6\x97")"sv},
      {"truncated, then ascii",
       "\xe6\x97"
       "a"sv,
       R"("\xe6\x97a")"sv},
      {"overlong", "\xc0\xaf"sv, R"("\xc0\xaf")"sv},
      {"encoded surrogate", "\xed\xa0\x80"sv, R"("\xed\xa0\x80")"sv},
      {"above U+10FFFF", "\xf4\x90\x80\x80"sv, R"("\xf4\x90\x80\x80")"sv},
      {"bad byte before a good one", "\xff\u00E9"sv, "\"\\xff\u00E9\""sv},
  };
  for (const QuoteCase& c : cases) {
    EXPECT_EQ(quoted(c.input), c.expected) << c.what;
  }
}

TEST(Quoted, AppendKeepsWhatIsThere) {
  // Starts from a non-empty string, so an implementation that assigned instead of appending would
  // lose "name=" and fail.
  std::string out = "name=";
  append_quoted(out, "a\n");
  EXPECT_EQ(out, R"(name="a\n")");
}

TEST(IsPrintable, EdgesOfTheTable) {
  // Pairs sit on both sides of a boundary, such as 0x2FF and 0x300, to catch ranges that are off
  // by one. The last two values lie beyond U+10FFFF and must answer false like any other hidden
  // value.
  const struct {
    char32_t code_point;
    bool printable;
  } cases[] = {
      {0x1F, false},     {0x20, true},        {0x7E, true},     {0x7F, false},    {0x9F, false},
      {0xA0, false},     {0xA1, true},        {0x2FF, true},    {0x300, false},   {0x36F, false},
      {0x370, true},     {0x3400, true},      {0x4DBF, true},   {0xD7A3, true},   {0xD800, false},
      {0xDFFF, false},   {0xF8FF, false},     {0xF900, true},   {0xFFFD, true},   {0xFFFE, false},
      {0x1F600, true},   {0x323AF, true},     {0x323B0, false}, {0xE0001, false}, {0x10FFFF, false},
      {0x110000, false}, {0xFFFFFFFF, false},
  };
  for (const auto& c : cases) {
    // The cast is needed because C++20 deletes stream output of char32_t to a char stream.
    EXPECT_EQ(is_printable(c.code_point), c.printable)
        << "U+" << std::hex << static_cast<unsigned>(c.code_point);
  }
}

// Accepts the text only if all of it is hexadecimal: "1b" gives 27, while "1g" stops early at g
// and gives nullopt, as do empty input and values over 32 bits.
std::optional<char32_t> parse_hex(std::string_view digits) {
  std::uint32_t value = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return value;
}

// Reads the quoted form back; nullopt when it is not one. Used to show that no two texts share
// a rendering.
std::optional<std::string> unquote(std::string_view q) {
  // The size check comes first so that a lone quote cannot count as both the opening and the
  // closing one.
  if (q.size() < 2 || q.front() != '"' || q.back() != '"') return std::nullopt;
  q = q.substr(1, q.size() - 2);
  std::string out;
  for (std::size_t i = 0; i < q.size(); ++i) {
    // Inside the outer quotes a quote must be escaped, so a bare one means the text is not a
    // quoted form.
    if (q[i] == '"') return std::nullopt;
    if (q[i] != '\\') {
      out += q[i];
      continue;
    }
    // A backslash with nothing after it had really escaped the closing quote, as in "a\".
    if (++i == q.size()) return std::nullopt;
    switch (q[i]) {
      case '"':
      case '\\':
        out += q[i];
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case '0':
        out += '\0';
        break;
      case 'x': {
        const auto byte = parse_hex(q.substr(i + 1, 2));
        // substr shortens silently at the end, so a single digit would still parse; the bound
        // rejects it. For the body \x80, i is 1 and the size 4, so i + 2 is 3 and passes; for \x8
        // the size is 3 and it fails.
        if (!byte || i + 2 >= q.size()) return std::nullopt;
        out += static_cast<char>(*byte);
        i += 2;
        break;
      }
      case 'u': {
        const std::size_t close = q.find('}', i);
        if (q.substr(i + 1, 1) != "{" || close == std::string_view::npos) return std::nullopt;
        const auto cp = parse_hex(q.substr(i + 2, close - i - 2));
        if (!cp || *cp > 0x10FFFF) return std::nullopt;
        out += test_support::encode(*cp);
        // Leaves i on the closing brace; the loop's own increment then steps past it.
        i = close;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return out;
}

// What a reader sees is all there is: the rendering holds only printable characters and reads
// back to exactly the input.
TEST(Quoted, AwkwardStringsRenderVisiblyAndReadBack) {
  int failures = 0;
  test_support::for_each_awkward_string([&failures](const std::string& bytes) {
    const std::string q = text::quoted(bytes);  // qualified: ADL would pick std::quoted
    bool visible = true;
    // Advances by decoded length. An invalid byte has length 1, so the loop still moves on and
    // ends.
    for (std::size_t i = 0; i < q.size();) {
      const Decoded d = decode_one(std::string_view(q).substr(i));
      visible = visible && d.valid && is_printable(d.code_point);
      i += d.length;
    }
    // A nullopt from unquote compares unequal to any string, so an unreadable rendering counts as
    // a failure too. All failures are counted but only the first five are printed.
    if ((!visible || unquote(q) != bytes) && ++failures <= 5) {
      ADD_FAILURE() << ::testing::PrintToString(bytes) << " renders as " << q;
    }
  });
  EXPECT_EQ(failures, 0);
}

// Returns an empty string when the file cannot be opened, which callers take as not installed.
// Binary mode keeps the bytes unchanged for exact comparison.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::filesystem::path kSourceDir = VESK_SOURCE_DIR;
// Built from kSourceDir, so it must stay defined after it: globals in one source file are
// initialised in order of definition.
const std::filesystem::path kTablePath =
    kSourceDir / "platform/vesk/text/detail/printable_table.inc";
const std::filesystem::path kUnicodeDir = "/usr/share/unicode";

// The Unicode version named in the first line of a generated table, or in a UCD file header.
std::string version_in(std::string_view text, std::string_view marker, std::string_view end) {
  const std::size_t start = text.find(marker);
  if (start == std::string_view::npos) return {};
  const std::size_t from = start + marker.size();
  const std::size_t stop = text.find(end, from);
  return std::string(text.substr(from, stop == std::string_view::npos ? 0 : stop - from));
}

std::string committed_version() {
  return version_in(read_file(kTablePath), "UnicodeData.txt of Unicode ", ";");
}

// An independent source for the categories: check every code point against it.
TEST(IsPrintable, AgreesWithDerivedGeneralCategory) {
  const auto path = kUnicodeDir / "extracted/DerivedGeneralCategory.txt";
  const std::string data = read_file(path);
  if (data.empty()) GTEST_SKIP() << path << " is not installed";
  const std::string version = version_in(data, "DerivedGeneralCategory-", ".txt");
  // Categories of code points can change between Unicode versions, so a comparison across versions
  // would report differences that are not errors.
  if (version != committed_version()) {
    GTEST_SKIP() << "local data is Unicode " << version << ", the table is " << committed_version();
  }

  const std::vector<std::string> hidden = {"Cc", "Cf", "Co", "Cn", "Cs",
                                           "Zl", "Zp", "Mn", "Me", "Zs"};
  std::vector<char> expected(0x110000, 0);  // unlisted code points are Cn
  std::istringstream lines(data);
  for (std::string line; std::getline(lines, line);) {
    // Drops the trailing comment; a line that is blank or all comment then has no semicolon and is
    // passed over.
    line = line.substr(0, line.find('#'));
    const std::size_t semi = line.find(';');
    if (semi == std::string::npos) continue;
    // Extracting with >> strips the padding around both fields. "0300..036F ; Mn" gives first
    // 0x300, last 0x36F and category Mn; a lone code point has no dots and is its own last.
    std::istringstream range(line.substr(0, semi));
    std::istringstream category_field(line.substr(semi + 1));
    std::string bounds, category;
    range >> bounds;
    category_field >> category;
    const std::size_t dots = bounds.find("..");
    const unsigned long first = std::stoul(bounds.substr(0, dots), nullptr, 16);
    const unsigned long last =
        dots == std::string::npos ? first : std::stoul(bounds.substr(dots + 2), nullptr, 16);
    // The ordinary space is in the hidden category Zs but is shown as it is, so it is exempted by
    // its code point.
    const bool printable =
        first == 0x20 || std::find(hidden.begin(), hidden.end(), category) == hidden.end();
    // Must precede the loop below, which indexes expected up to last.
    ASSERT_LE(last, 0x10FFFFul) << line;
    for (unsigned long cp = first; cp <= last; ++cp) expected[cp] = printable;
  }

  int failures = 0;
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (is_printable(cp) != static_cast<bool>(expected[cp]) && ++failures <= 5) {
      ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(cp) << " should be "
                    << (expected[cp] ? "printable" : "escaped");
    }
  }
  EXPECT_EQ(failures, 0);
}

TEST(PrintableTable, RegeneratesByteForByte) {
  const auto data = kUnicodeDir / "UnicodeData.txt";
  if (!std::filesystem::exists(data)) GTEST_SKIP() << data << " is not installed";
  if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";

  // The random part keeps test runs that share a temporary directory from overwriting each other's
  // output.
  const auto out = std::filesystem::path(::testing::TempDir()) /
                   ("printable_table." + std::to_string(std::random_device{}()) + ".inc");
  // The paths are quoted because the command goes through a shell, where a space would split them.
  const std::string command = "python3 \"" +
                              (kSourceDir / "scripts/gen-printable-table.py").string() +
                              "\" --output \"" + out.string() + "\" \"" + data.string() + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::string fresh = read_file(out);
  // Removed before the version check, so that a skip leaves no file behind.
  std::filesystem::remove(out);

  const std::string fresh_version = version_in(fresh, "UnicodeData.txt of Unicode ", ";");
  if (fresh_version != committed_version()) {
    GTEST_SKIP() << "local data is Unicode " << fresh_version << ", the table is "
                 << committed_version();
  }
  // Comparing inside EXPECT_TRUE keeps a failure to this short message; EXPECT_EQ would print the
  // contents of both tables.
  EXPECT_TRUE(fresh == read_file(kTablePath)) << "platform/vesk/text/detail/printable_table.inc is "
                                                 "stale: run scripts/gen-printable-table.py";
}

}  // namespace
}  // namespace vesk::text
