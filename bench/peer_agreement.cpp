/*
 * Runs both parsers over the check, other and refused vectors and compares accepted results as
 * rendered text, so a difference `cli::render` does not print goes unnoticed; a mismatch adds a
 * line and the run goes on.
 */
#include "peer_agreement.hpp"

#include <string_view>

#include <vesk/cli/cli.hpp>
#include <vesk/cli/render.hpp>
#include "check_vectors.hpp"
#include "cli11_peer.hpp"

namespace vesk::bench::cli11_peer {

namespace {

std::string quoted(const Words& words) {
  std::string text = "`";
  // A size of 1 means only the opening backtick is there, so the first word gets no space.
  for (const std::string_view word : words) (text += text.size() > 1 ? " " : "") += word;
  return text + "`";
}

}  // namespace

std::vector<std::string> disagreements() {
  std::vector<std::string> found;
  auto compare = [&](const Words& words) {
    const auto ours = cli::Cli::parse_args(words);
    const Outcome theirs = parse(words);
    if (!ours) {
      // Two refusals count as agreement, whatever their error texts say.
      if (theirs.command) found.push_back("it accepts " + quoted(words));
      return;
    }
    if (!theirs.command) {
      found.push_back("it refuses " + quoted(words) + " (" + theirs.error + ")");
      return;
    }
    // The project can accept words without yielding a command, which must not be dereferenced.
    const std::string a = ours->command ? cli::render(*ours->command) : "no command";
    const std::string b = cli::render(*theirs.command);
    if (a != b) found.push_back(quoted(words) + " gives " + b + " where the project gives " + a);
  };
  for (const CheckVector& vector : check_vectors())
    compare(Words(vector.words.begin(), vector.words.end()));
  for (const Words& words : other_vectors()) compare(words);
  for (const Words* refused : {&unknown_command(), &missing_argument()}) compare(*refused);
  return found;
}

}  // namespace vesk::bench::cli11_peer
