// Unified diffs of texts: the hunks of a few known cases, and for many random texts a diff that
// turns the left text into the right one with as few changed lines as can be.

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include <vesk/checks/detail/diff.hpp>

namespace {

using vesk::checks::detail::spans_lines;
using vesk::checks::detail::unified_diff;

TEST(Diff, KnownCases) {
  struct Case {
    const char* name;
    std::string left;
    std::string right;
    std::string diff;
  };
  const Case cases[] = {
      {"equal", "a\nb\n", "a\nb\n", ""},
      {"a changed line between others", "1\n2\n3\n4\n5\n6\n7\n8\n9\n",
       "1\n2\n3\n4\nV\n6\n7\n8\n9\n",
       "--- left\n+++ right\n@@ -2,7 +2,7 @@\n 2\n 3\n 4\n-5\n+V\n 6\n 7\n 8"},
      {"changes far apart make two hunks", "a\n1\n2\n3\n4\n5\n6\n7\nz\n",
       "A\n1\n2\n3\n4\n5\n6\n7\nZ\n",
       "--- left\n+++ right\n@@ -1,4 +1,4 @@\n-a\n+A\n 1\n 2\n 3\n@@ -6,4 +6,4 @@\n 5\n 6\n "
       "7\n-z\n+Z"},
      {"changes six lines apart make one", "a\n1\n2\n3\n4\n5\n6\nz\n", "A\n1\n2\n3\n4\n5\n6\nZ\n",
       "--- left\n+++ right\n@@ -1,8 +1,8 @@\n-a\n+A\n 1\n 2\n 3\n 4\n 5\n 6\n-z\n+Z"},
      {"a line added first", "a\nb\n", "x\na\nb\n",
       "--- left\n+++ right\n@@ -1,2 +1,3 @@\n+x\n a\n b"},
      {"everything removed", "a\n", "", "--- left\n+++ right\n@@ -1 +0,0 @@\n-a"},
      {"from nothing", "", "a\nb",
       "--- left\n+++ right\n@@ -0,0 +1,2 @@\n+a\n+b\n\\ No newline at end of file"},
      {"only the last line break differs", "a\nb", "a\nb\n",
       "--- left\n+++ right\n@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+b"},
      {"hidden characters spelled out, quotes left alone", "say \"hi\"\\\r\nend\n",
       "say \"hi\"\\\nend\n",
       "--- left\n+++ right\n@@ -1,2 +1,2 @@\n-say \"hi\"\\\\r\n+say \"hi\"\\\n end"},
  };
  for (const Case& c : cases) EXPECT_EQ(unified_diff(c.left, c.right), c.diff) << c.name;
}

TEST(Diff, WhatSpansLines) {
  EXPECT_TRUE(spans_lines("a\nb"));
  EXPECT_TRUE(spans_lines("\n\n"));
  EXPECT_FALSE(spans_lines("a\n"));
  EXPECT_FALSE(spans_lines("a"));
  EXPECT_FALSE(spans_lines(""));
}

// The lines of `text`, each with its line break.
std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size() - 1);
    lines.emplace_back(text.substr(0, end + 1));
    text.remove_prefix(end + 1);
  }
  return lines;
}

// `left` with `diff` applied: the right text, and how many lines it removed and added.
struct Applied {
  std::string right;
  std::size_t changed = 0;
};
Applied patched(std::string_view left, const std::string& diff) {
  const std::vector<std::string> from = lines_of(left);
  std::vector<std::string> patch = lines_of(diff);
  Applied applied;
  std::size_t next = 0;  // the next line of `from` not yet copied
  for (std::size_t i = 2; i < patch.size(); ++i) {
    std::string& line = patch[i];
    if (line.starts_with("@@ -")) {
      std::size_t start = std::stoul(line.substr(4));
      const std::size_t comma = line.find(',');
      const bool empty = comma != std::string::npos && comma < line.find(' ', 4) &&
                         line.substr(comma + 1, 2) == "0 ";
      if (!empty) --start;
      for (; next < start; ++next) applied.right += from[next];
      continue;
    }
    // The line's break is in the text unless the next patch line says there is none.
    const bool broken = !(i + 1 < patch.size() && patch[i + 1].starts_with("\\ No newline"));
    std::string content = line.substr(1);
    if (!broken && content.ends_with('\n')) content.pop_back();
    if (!content.empty() && content.back() != '\n' && broken) content += '\n';
    if (line[0] == ' ') {
      applied.right += content;
      ++next;
    } else if (line[0] == '-') {
      ++next;
      ++applied.changed;
    } else if (line[0] == '+') {
      applied.right += content;
      ++applied.changed;
    }
  }
  for (; next < from.size(); ++next) applied.right += from[next];
  return applied;
}

// The fewest lines to remove and add to turn a into b, by the longest common subsequence.
std::size_t fewest_changes(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<std::vector<std::size_t>> common(a.size() + 1,
                                               std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = a.size(); i-- > 0;)
    for (std::size_t j = b.size(); j-- > 0;)
      common[i][j] =
          a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
  return a.size() + b.size() - 2 * common[0][0];
}

TEST(Diff, RandomTextsTurnIntoEachOtherWithTheFewestChanges) {
  std::mt19937 random(2024);
  const auto text = [&random] {
    std::string made;
    const std::size_t lines = random() % 14;
    for (std::size_t i = 0; i < lines; ++i) {
      made += static_cast<char>('a' + random() % 4);
      made += '\n';
    }
    if (!made.empty() && random() % 3 == 0) made.pop_back();
    return made;
  };
  for (int round = 0; round < 500; ++round) {
    const std::string left = text();
    const std::string right = text();
    const std::string diff = unified_diff(left, right);
    SCOPED_TRACE("left:\n" + left + "\nright:\n" + right + "\ndiff:\n" + diff);
    if (left == right) {
      EXPECT_EQ(diff, "");
      continue;
    }
    const Applied applied = patched(left, diff + "\n");
    EXPECT_EQ(applied.right, right);
    EXPECT_EQ(applied.changed, fewest_changes(lines_of(left), lines_of(right)));
  }
}

// Past what the shortest script may cost, the differing lines are shown whole, still right.
TEST(Diff, LongUnlikeTextsAreReplacedWhole) {
  std::string left;
  std::string right;
  for (int i = 0; i < 1500; ++i) {
    left += "l" + std::to_string(i) + "\n";
    right += "r" + std::to_string(i) + "\n";
  }
  const std::string diff = unified_diff("same\n" + left, "same\n" + right);
  EXPECT_TRUE(diff.starts_with("--- left\n+++ right\n@@ -1,1501 +1,1501 @@\n same\n-l0\n"));
  EXPECT_EQ(patched("same\n" + left, diff + "\n").right, "same\n" + right);
}

}  // namespace
