/*
 * Turns the environment variables a test driver sets into one `DriverEnvironment`, and creates
 * marker files by path. Every variable is read through one helper that treats empty as unset.
 * Shards and time limits are parsed strictly, and the first bad value ends the reading with a
 * message in place of the settings. The file paths and the test filter are passed on as they
 * stand, unchecked.
 */
#include <vesk/checks/detail/driver.hpp>

#include <charconv>
#include <cstdlib>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

#include <vesk/text/shown.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

namespace {

std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  // Copied, because a later change to the environment may invalidate the pointer `getenv` gave.
  return std::string(value);
}

// The whole text must be decimal digits that fit 32 bits: "", "+5", " 5", "5ms" and "4294967296"
// all give nothing.
std::optional<std::uint32_t> number(std::string_view text) {
  std::uint32_t n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return n;
}

// The shard a family of variables names, none when neither is set.
std::variant<std::optional<Shard>, std::string> shard_of(const char* total_name,
                                                         const char* index_name) {
  const std::optional<std::string> total = variable(total_name);
  const std::optional<std::string> index = variable(index_name);
  if (!total && !index) return std::optional<Shard>();
  // Half a pair is an error, and the message puts the missing variable first.
  if (!total || !index) {
    return std::string(total ? index_name : total_name) + " is not set, but " +
           (total ? total_name : index_name) + " is";
  }
  const std::optional<std::uint32_t> count = number(*total);
  const std::optional<std::uint32_t> at = number(*index);
  // Indexes count from 0: with a total of 4, 0 to 3 pass and 4 is refused.
  if (!count || *count == 0 || !at || *at >= *count) {
    return std::string(index_name) + "=" + text::shown_word(*index) + " and " + total_name + "=" +
           text::shown_word(*total) +
           " do not name a shard: the total must be at least 1 and the index below it";
  }
  return std::optional<Shard>(Shard{*at, *count});
}

// "WARN_MS,CRITICAL_MS", as libtest reads its time limits.
std::variant<TimeLimit, std::string> time_limit(const char* name, TimeLimit fallback) {
  const std::optional<std::string> value = variable(name);
  if (!value) return fallback;
  const std::size_t comma = value->find(',');
  // Without a comma both numbers stay empty and the check below refuses the value. Only the first
  // comma splits, so "100,200,300" fails too, on "200,300".
  const std::optional<std::uint32_t> warn =
      comma == std::string::npos ? std::nullopt : number(std::string_view(*value).substr(0, comma));
  const std::optional<std::uint32_t> critical =
      comma == std::string::npos ? std::nullopt
                                 : number(std::string_view(*value).substr(comma + 1));
  if (!warn || !critical || *warn > *critical) {
    return std::string(name) + "=" + text::shown_word(*value) +
           " is not WARN_MS,CRITICAL_MS (two numbers of milliseconds, the first not larger)";
  }
  return TimeLimit{std::chrono::milliseconds(*warn), std::chrono::milliseconds(*critical)};
}

}  // namespace

std::variant<DriverEnvironment, std::string> read_driver_environment() {
  DriverEnvironment env;
  for (const auto& [total, index] : {std::pair{"TEST_TOTAL_SHARDS", "TEST_SHARD_INDEX"},
                                     std::pair{"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX"}}) {
    // The second pair is read even when the first named a shard: it cannot replace that shard, but
    // a malformed one still fails.
    auto shard = shard_of(total, index);
    if (auto* why = std::get_if<std::string>(&shard)) return std::move(*why);
    if (!env.shard) env.shard = std::get<std::optional<Shard>>(shard);
  }
  for (const char* name : {"TEST_SHARD_STATUS_FILE", "GTEST_SHARD_STATUS_FILE"}) {
    if (auto path = variable(name)) env.status_files.push_back(std::move(*path));
  }
  env.junit_file = variable("XML_OUTPUT_FILE");
  env.test_filter = variable("TESTBRIDGE_TEST_ONLY");
  env.premature_exit_file = variable("TEST_PREMATURE_EXIT_FILE");

  const struct {
    const char* name;
    TimeLimit TimeLimits::*limit;
  } kLimits[] = {{"RUST_TEST_TIME_UNIT", &TimeLimits::unit},
                 {"RUST_TEST_TIME_INTEGRATION", &TimeLimits::integration},
                 {"RUST_TEST_TIME_DOCTEST", &TimeLimits::doc_example}};
  for (const auto& [name, limit] : kLimits) {
    // The limit already in `env` is the fallback, so an unset variable leaves it unchanged.
    auto read = time_limit(name, env.time_limits.*limit);
    if (auto* why = std::get_if<std::string>(&read)) return std::move(*why);
    env.time_limits.*limit = std::get<TimeLimit>(read);
  }
  return env;
}

bool touch(const std::string& path) {
  // Without `O_TRUNC`, a file that already exists keeps its content and still counts as success.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace vesk::checks::inline VESK_ABI::detail
