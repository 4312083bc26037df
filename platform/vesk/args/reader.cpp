/*
 * Builds the phrases that say which value was expected and writes durations as text. Real and
 * duration ranges share one template and differ only in the function that writes a bound.
 * Durations, whether bounds or step sizes, go through `append_duration`. String and path
 * assignment and the instantiations for common types live here too.
 */
#include <vesk/args/detail/reader.hpp>

#include <charconv>
#include <iterator>

namespace vesk::args::inline VESK_ABI::detail {

void Convert<std::string>::assign(std::string& out, const RawValue& v) {
  // Appending to a cleared string takes the short path that assignment does not.
  out.clear();
  out.append(v.text);
}

void Convert<std::filesystem::path>::assign(std::filesystem::path& out, const RawValue& v) {
  out = from(v);
}

namespace {

// A 64-bit count times a 64-bit tick always fits in 128 bits but can overflow 64. `__extension__`
// keeps pedantic builds quiet about the non-standard type.
__extension__ using Wide128 = unsigned __int128;

void append_decimal(std::string& out, Wide128 n) {
  // The largest 128-bit value has 39 digits. They come out lowest first and are copied backwards;
  // the `do` loop makes zero print as `0`.
  char digits[40];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + static_cast<int>(n % 10));
    n /= 10;
  } while (n != 0);
  while (count > 0) out += digits[--count];
}

std::string whole_text(bool negative, std::uint64_t magnitude) {
  std::string out = negative && magnitude != 0 ? "-" : "";
  append_decimal(out, magnitude);
  return out;
}

std::string real_text(const Bound& bound) {
  // Whole bounds keep plain digits: `to_chars` picks the shorter form of a floating value, so
  // 100000 would read `1e+05`.
  if (bound.kind == Bound::Kind::whole) return whole_text(bound.negative, bound.magnitude);
  char text[32];
  const auto end = std::to_chars(std::begin(text), std::end(text), bound.real()).ptr;
  return std::string(text, end);
}

std::string duration_text(const Bound& bound) {
  std::string out;
  // The tick is 1 because duration bounds are held in nanoseconds: 90'000'000'000 reads `1m30s`.
  append_duration(out, bound.negative, bound.magnitude, 1);
  return out;
}

// " from A to B", " of at least A", " of at most B", or nothing: a range as messages say it.
template <class Text>
std::string range_text(const Bound& low, const Bound& high, Text text) {
  const bool has_low = low.kind != Bound::Kind::none;
  const bool has_high = high.kind != Bound::Kind::none;
  if (has_low && has_high) return " from " + text(low) + " to " + text(high);
  if (has_low) return " of at least " + text(low);
  if (has_high) return " of at most " + text(high);
  return {};
}

// Indexed like `kTimeUnits`. The assertion compares only lengths, so a reordering there must be
// repeated here.
constexpr std::string_view kUnitNames[] = {"days",         "hours",        "minutes",    "seconds",
                                           "milliseconds", "microseconds", "nanoseconds"};
static_assert(std::size(kUnitNames) == std::size(kTimeUnits));

}  // namespace

std::string expected_names(std::span<const std::string_view> names) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Three names give `a, b or c`, two give `a or b`.
    if (i != 0) out += i + 1 == names.size() ? " or " : ", ";
    out += names[i];
  }
  return out;
}

std::string expected_whole(bool low_negative, std::uint64_t low, bool high_negative,
                           std::uint64_t high) {
  return "a whole number from " + whole_text(low_negative, low) + " to " +
         whole_text(high_negative, high);
}

std::string expected_real(const Bound& low, const Bound& high) {
  return "a number" + range_text(low, high, real_text);
}

std::string expected_duration(const Bound& low, const Bound& high, std::uint64_t tick) {
  std::string out = "a duration";
  const std::string range = range_text(low, high, duration_text);
  constexpr std::uint64_t second = 1'000'000'000;
  if (!range.empty())
    out += range;
  else if (second % tick == 0)
    out += " such as 30s, 5m or 1h30m";
  // A tick that does not divide a second is spelled out, even after a range: a minute gives `in
  // whole minutes`, while 300ms equals no unit and gives `in steps of 300ms`.
  if (second % tick != 0) {
    std::size_t u = 0;
    while (u < std::size(kTimeUnits) && kTimeUnits[u].nanoseconds != tick) ++u;
    if (u < std::size(kTimeUnits)) {
      out += " in whole ";
      out += kUnitNames[u];
    } else {
      out += " in steps of ";
      append_duration(out, false, 1, tick);
    }
  }
  return out;
}

void append_duration(std::string& out, bool negative, std::uint64_t count, std::uint64_t tick) {
  Wide128 left = Wide128{count} * tick;
  // The loop below would write nothing for zero. A tick of one second gives `0s`, and the sign is
  // dropped.
  if (left == 0) {
    // Zero, in the largest unit that divides a tick.
    std::size_t u = 0;
    while (u + 1 < std::size(kTimeUnits) && tick % kTimeUnits[u].nanoseconds != 0) ++u;
    out += '0';
    out += kTimeUnits[u].suffix;
    return;
  }
  if (negative) out += '-';
  // Relies on `kTimeUnits` running from large to small: 5400 ticks of a second give `1h`, then
  // `30m` from the remainder, with the zero days skipped.
  for (const TimeUnit& unit : kTimeUnits) {
    const Wide128 whole = left / unit.nanoseconds;
    if (whole == 0) continue;
    append_decimal(out, whole);
    out += unit.suffix;
    left %= unit.nanoseconds;
  }
}

// The readers of the types most declarations use (declared so in reader.hpp).
template Verdict read_as<std::string>(const Rules&, std::string_view, RawValue&);
template Verdict read_as<std::filesystem::path>(const Rules&, std::string_view, RawValue&);
template Verdict read_as<bool>(const Rules&, std::string_view, RawValue&);
template Verdict read_as<std::uint64_t>(const Rules&, std::string_view, RawValue&);
template Verdict read_as<std::uint32_t>(const Rules&, std::string_view, RawValue&);
template std::string expected_as<std::string>(const Rules&);
template std::string expected_as<std::filesystem::path>(const Rules&);
template std::string expected_as<bool>(const Rules&);
template std::string expected_as<std::uint64_t>(const Rules&);
template std::string expected_as<std::uint32_t>(const Rules&);

}  // namespace vesk::args::inline VESK_ABI::detail
