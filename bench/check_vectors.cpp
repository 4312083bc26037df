/*
 * Supplies argument vectors to parse. The first list is gathered by running the parse checks
 * themselves with a substitute parser: check_vectors() points g_recorded at its list, adds an
 * entry for a check, then calls the check's body with record(), which fills in that entry. The
 * other lists are literal words or are put together from strings the caller owns. What is returned
 * by reference is built on first use and kept in a function static.
 */
#include "check_vectors.hpp"

#include "cli_parse.hpp"

namespace vesk::bench {

namespace {

std::vector<CheckVector>* g_recorded = nullptr;

// Stands in for the checks' parse: notes the vector and parses it as the check would.
args::Result<cli::Cli> record(suite::Argv argv) {
  // back() is the entry check_vectors() has just added, so this may run only while that function
  // is gathering. The words are copied into strings of their own; if a check parses twice, the
  // second vector replaces the first.
  g_recorded->back().words.assign(argv.begin(), argv.end());
  return suite::parse_vector(argv);
}

}  // namespace

const std::vector<CheckVector>& check_vectors() {
  static const std::vector<CheckVector> vectors = [] {
    std::vector<CheckVector> all;
    g_recorded = &all;
    for (const suite::Check& check : suite::checks_in_source_order()) {
      all.push_back({std::string(check.name.text), {}});
      check.body(&record);
      if (all.back().words.empty()) all.pop_back();  // a check that parses nothing
    }
    // `all` is local to this initialiser, so the pointer to it is dropped before the scope ends.
    g_recorded = nullptr;
    return all;
  }();
  return vectors;
}

const std::vector<Words>& other_vectors() {
  static const std::vector<Words> vectors = {
      {"vesk", "poll", "myid", "--timeout", "30", "--pulse-interval", "5", "--once"},
      {"vesk", "list", "--offline", "--here", "--verbose"},
      {"vesk", "list", "--all"},
      {"vesk", "whoami"},
      {"vesk", "signoff", "myid", "yes"},
      {"vesk", "plugin-session-start"},
      {"vesk", "new-alarm", "selfid", "10m", "--message-file", "note.txt", "wake", "up"},
      {"vesk", "version-remind", "1.0.0"},
      {"vesk", "hook-subagent-start"},
      {"vesk", "hook-subagent-stop"},
      {"vesk", "list-working", "selfid"},
      {"vesk", "_psyche-wrapper", "selfid", "60", "3", "session", "1"},
      {"vesk", "_spine-wrapper", "spine", "touch"},
      {"vesk", "_touch-wrapper", "spine", "touch"},
      {"vesk", "hook-check"},
      {"vesk", "hook-idle"},
      {"vesk", "hook-prompt"},
      {"vesk", "_echo-commune", "--force", "--forward-to-self", "uuid", "selfid", "psyche"},
      {"vesk", "live", "list", "--all", "--verbose"},
      {"vesk", "live", "list", "--offline", "--here"},
      {"vesk", "live", "psyche-download"},
      {"vesk", "live", "suppress-drift", "selfid", "project"},
      {"vesk", "live", "boot-spine", "myid"},
      {"vesk", "live", "signoff", "myid", "yes", "-m", "bye"},
      {"vesk", "live", "fork", "src", "new", "--period", "30"},
      {"vesk", "live", "pick-spec", "--resolve", "spec"},
  };
  return vectors;
}

const Words& unknown_command() {
  static const Words words = {"vesk", "foobar"};
  return words;
}

const Words& missing_argument() {
  static const Words words = {"vesk", "setup"};
  return words;
}

std::vector<std::string> numbered_words(char prefix, std::size_t n) {
  std::vector<std::string> words;
  words.reserve(n);
  // to_string() yields a std::string, so + puts the character in front instead of adding numbers.
  // Counting starts at 1, and n = 0 gives an empty list.
  for (std::size_t i = 1; i <= n; ++i) words.push_back(prefix + std::to_string(i));
  return words;
}

namespace {

std::vector<std::string_view> joined(std::vector<std::string_view> head,
                                     const std::vector<std::string>& tail) {
  // The added views refer to the strings in `tail`, which must therefore outlive the result; the
  // words in `head` are literals.
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

}  // namespace

std::vector<std::string_view> trailing_list_vector(const std::vector<std::string>& message) {
  return joined({"vesk", "live", "amend-signoff", "doyle"}, message);
}

std::vector<std::string_view> filters_vector(const std::vector<std::string>& filters) {
  return joined({"cli_parse"}, filters);
}

}  // namespace vesk::bench
