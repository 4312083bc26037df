#include <vesk/checks/detail/diff.hpp>

#include <algorithm>
#include <cstdint>
#include <vector>

#include <vesk/text/escape.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

namespace {

struct Line {
  std::string_view text;
  bool ends = true;  ///< a line break follows it

  bool operator==(const Line&) const = default;
};

std::vector<Line> lines_of(std::string_view text) {
  std::vector<Line> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.push_back({text.substr(start), false});
      break;
    }
    lines.push_back({text.substr(start, end - start), true});
    start = end + 1;
  }
  return lines;
}

enum class Kind : unsigned char { same, removed, added };

// One line of the edit script, with the count of lines of each side before it.
struct Edit {
  Kind kind;
  std::size_t left;
  std::size_t right;
};

// Beyond this many differing lines the shortest script costs too much memory to find: the
// differing middle is then shown as removed and added whole.
constexpr std::ptrdiff_t kMostEdits = 1000;

// The shortest edit script from a to b (Myers' greedy algorithm), or nothing when it needs more
// than kMostEdits edits. Appends to `edits` in order, positions counted from `left`, `right`.
bool shortest_script(const Line* a, std::ptrdiff_t n, const Line* b, std::ptrdiff_t m,
                     std::size_t left, std::size_t right, std::vector<Edit>& edits) {
  const std::ptrdiff_t most = std::min(n + m, kMostEdits);
  // v[k] is the furthest x reached on diagonal k (x - y); after each round it is kept in
  // `rounds`, for the diagonals that round could touch.
  std::vector<std::ptrdiff_t> v(static_cast<std::size_t>(2 * most + 3), 0);
  const auto at = [&v, most](std::ptrdiff_t k) -> std::ptrdiff_t& {
    return v[static_cast<std::size_t>(k + most + 1)];
  };
  std::vector<std::vector<std::ptrdiff_t>> rounds;
  std::ptrdiff_t found = -1;
  for (std::ptrdiff_t d = 0; d <= most && found < 0; ++d) {
    rounds.emplace_back(v.begin() + (most - d), v.begin() + (most + d + 3));
    for (std::ptrdiff_t k = -d; k <= d; k += 2) {
      std::ptrdiff_t x = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? at(k + 1) : at(k - 1) + 1;
      std::ptrdiff_t y = x - k;
      while (x < n && y < m && a[x] == b[y]) ++x, ++y;
      at(k) = x;
      if (x >= n && y >= m) {
        found = d;
        break;
      }
    }
  }
  if (found < 0) return false;
  // Walk back from the end through the kept rounds, then put the script in order.
  std::vector<Edit> backwards;
  std::ptrdiff_t x = n;
  std::ptrdiff_t y = m;
  for (std::ptrdiff_t d = found; d >= 0; --d) {
    const std::vector<std::ptrdiff_t>& round = rounds[static_cast<std::size_t>(d)];
    const auto was = [&round, d](std::ptrdiff_t k) {
      return round[static_cast<std::size_t>(k + d + 1)];
    };
    const std::ptrdiff_t k = x - y;
    std::ptrdiff_t before_x = 0;
    std::ptrdiff_t before_y = 0;
    if (d > 0) {
      const std::ptrdiff_t before_k =
          (k == -d || (k != d && was(k - 1) < was(k + 1))) ? k + 1 : k - 1;
      before_x = was(before_k);
      before_y = before_x - before_k;
    }
    while (x > before_x && y > before_y) {
      --x, --y;
      backwards.push_back({Kind::same, left + std::size_t(x), right + std::size_t(y)});
    }
    if (d == 0) break;
    if (x == before_x) {
      backwards.push_back({Kind::added, left + std::size_t(x), right + std::size_t(before_y)});
    } else {
      backwards.push_back({Kind::removed, left + std::size_t(before_x), right + std::size_t(y)});
    }
    x = before_x;
    y = before_y;
  }
  edits.insert(edits.end(), backwards.rbegin(), backwards.rend());
  return true;
}

std::vector<Edit> script(const std::vector<Line>& a, const std::vector<Line>& b) {
  std::size_t prefix = 0;
  while (prefix < a.size() && prefix < b.size() && a[prefix] == b[prefix]) ++prefix;
  std::size_t suffix = 0;
  while (suffix < a.size() - prefix && suffix < b.size() - prefix &&
         a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
    ++suffix;
  std::vector<Edit> edits;
  for (std::size_t i = 0; i < prefix; ++i) edits.push_back({Kind::same, i, i});
  const std::size_t a_end = a.size() - suffix;
  const std::size_t b_end = b.size() - suffix;
  if (!shortest_script(a.data() + prefix, std::ptrdiff_t(a_end - prefix), b.data() + prefix,
                       std::ptrdiff_t(b_end - prefix), prefix, prefix, edits)) {
    for (std::size_t i = prefix; i < a_end; ++i) edits.push_back({Kind::removed, i, prefix});
    for (std::size_t j = prefix; j < b_end; ++j) edits.push_back({Kind::added, a_end, j});
  }
  for (std::size_t i = 0; i < suffix; ++i) edits.push_back({Kind::same, a_end + i, b_end + i});
  return edits;
}

// The line as printed text shows it, without the quotes around it and without the escapes of
// the quote and the backslash, which a diff need not spell out.
void append_line(std::string& out, char sign, const Line& line) {
  out += sign;
  const std::string quoted = text::quoted(line.text);
  for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
    if (quoted[i] == '\\' && (quoted[i + 1] == '\\' || quoted[i + 1] == '"')) ++i;
    out += quoted[i];
  }
  out += '\n';
  if (!line.ends) out += "\\ No newline at end of file\n";
}

// "3" for one line at 3, "3,2" for two; for none, the line before them and ",0".
void append_range(std::string& out, std::size_t before, std::size_t count) {
  out += std::to_string(count == 0 ? before : before + 1);
  if (count != 1) out += ',' + std::to_string(count);
}

}  // namespace

bool spans_lines(std::string_view text) noexcept {
  const std::size_t first = text.find('\n');
  return first != std::string_view::npos && first + 1 < text.size();
}

std::string unified_diff(std::string_view left, std::string_view right, std::string_view left_name,
                         std::string_view right_name, std::size_t context) {
  const std::vector<Line> a = lines_of(left);
  const std::vector<Line> b = lines_of(right);
  const std::vector<Edit> edits = script(a, b);
  std::string out;
  std::size_t i = 0;
  while (i < edits.size()) {
    while (i < edits.size() && edits[i].kind == Kind::same) ++i;
    if (i == edits.size()) break;
    // A hunk: from `context` lines before this change to `context` lines after the last change
    // that follows another by at most twice the context.
    const std::size_t first = i >= context ? i - context : 0;
    std::size_t last_change = i;
    for (std::size_t j = i + 1; j < edits.size() && j <= last_change + 2 * context + 1; ++j)
      if (edits[j].kind != Kind::same) last_change = j;
    const std::size_t end = std::min(edits.size(), last_change + context + 1);
    if (out.empty()) {
      out += "--- ";
      out += left_name;
      out += "\n+++ ";
      out += right_name;
      out += '\n';
    }
    std::size_t left_count = 0;
    std::size_t right_count = 0;
    for (std::size_t j = first; j < end; ++j) {
      left_count += edits[j].kind != Kind::added ? 1 : 0;
      right_count += edits[j].kind != Kind::removed ? 1 : 0;
    }
    out += "@@ -";
    append_range(out, edits[first].left, left_count);
    out += " +";
    append_range(out, edits[first].right, right_count);
    out += " @@\n";
    for (std::size_t j = first; j < end; ++j) {
      const Edit& edit = edits[j];
      if (edit.kind == Kind::added) {
        append_line(out, '+', b[edit.right]);
      } else {
        append_line(out, edit.kind == Kind::same ? ' ' : '-', a[edit.left]);
      }
    }
    i = end;
  }
  if (!out.empty()) out.pop_back();
  return out;
}

}  // namespace vesk::checks::inline VESK_ABI::detail
