// libFuzzer target for the check runner's own command line (`cli_parse --help`): the input is
// the argument vector after the program name, its words separated by NUL bytes (see
// `split_words`). Every vector must give options or a typed error, never a crash or a hang,
// and on every input:
//   - the same vector gives the same outcome twice;
//   - an error has a known kind and a message, valid UTF-8 when the words were;
//   - accepted options keep the declared rules: `--test-threads` is at least 1, `--ignored`
//     never comes with `--include-ignored`, filters are valid UTF-8, and the chosen format and
//     colour are among the allowed values.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <vesk/args/render.hpp>
#include <vesk/checks/detail/options.hpp>
#include <vesk/text/utf8.hpp>
#include "fuzz_support.hpp"

namespace {

using vesk::fuzz::require;

/// Every member, in one comparable line.
std::string render(const vesk::checks::detail::Options& o) {
  using vesk::args::render_to;
  std::string out;
  const auto field = [&out](std::string_view name, const auto& value) {
    out += name;
    out += ": ";
    render_to(out, value);
    out += ", ";
  };
  field("filters", o.filters);
  field("exact", o.exact);
  field("skip", o.skip);
  field("exclude_should_panic", o.exclude_should_panic);
  field("list", o.list);
  field("format", o.format);
  field("quiet", o.quiet);
  field("report", o.report);
  field("logfile", o.logfile);
  field("report_time", o.report_time);
  field("ensure_time", o.ensure_time);
  field("nocapture", o.nocapture);
  field("no_capture", o.no_capture);
  field("show_output", o.show_output);
  field("ignored", o.ignored);
  field("include_ignored", o.include_ignored);
  field("color", o.color);
  field("test_threads", o.test_threads);
  field("shuffle", o.shuffle);
  field("shuffle_seed", o.shuffle_seed);
  field("shard_count", o.shard_count);
  field("shard_index", o.shard_index);
  field("fail_fast", o.fail_fast);
  field("retries", o.retries);
  field("timeout", o.timeout);
  field("force_run_in_process", o.force_run_in_process);
  field("no_tests", o.no_tests);
  field("test", o.test);
  field("bench", o.bench);
  field("unstable", o.unstable);
  return out;
}

std::string outcome_of(std::span<const std::string_view> argv) {
  const auto options = vesk::checks::detail::parse_options(argv);
  if (options) return "options " + render(*options);
  return "error " + std::string(vesk::args::to_string(options.error().kind())) + ": " +
         options.error().message();
}

bool valid_texts(const std::vector<std::string>& texts) {
  for (const std::string& t : texts)
    if (!vesk::text::is_valid_utf8(t)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> argv = vesk::fuzz::argument_vector(
      "cli_parse", std::string_view(reinterpret_cast<const char*>(data), size));
  const bool words_valid = std::ranges::all_of(argv, vesk::text::is_valid_utf8);

  const std::string first = outcome_of(argv);
  const std::string second = outcome_of(argv);
  require(first == second, "the same vector gives the same outcome twice", first + "\n" + second);

  const auto options = vesk::checks::detail::parse_options(argv);
  if (!options) {
    const auto& error = options.error();
    require(vesk::args::to_string(error.kind()) != "unknown", "an error has a known kind",
            error.debug_string());
    const std::string message = error.message();
    require(!message.empty(), "an error has a message", error.debug_string());
    if (words_valid)
      require(vesk::text::is_valid_utf8(message), "a message is valid UTF-8 when the words are",
              error.debug_string());
    return 0;
  }
  const vesk::checks::detail::Options& o = *options;
  require(!o.test_threads || *o.test_threads >= 1, "--test-threads is at least 1", render(o));
  require(!(o.ignored && o.include_ignored), "--ignored and --include-ignored exclude each other",
          render(o));
  require(valid_texts(o.filters) && valid_texts(o.skip), "filters are valid UTF-8", render(o));
  require(!o.format || vesk::checks::detail::FormatTable::current()->find(*o.format) != nullptr,
          "the format is an allowed value", render(o));
  require(!o.color || static_cast<std::size_t>(*o.color) < std::size(vesk::args::kColorChoices),
          "the colour is an allowed value", render(o));
  return 0;
}
