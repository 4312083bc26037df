// The benchmarks compare the project's parser with a CLI11 peer on a list of vectors. The
// comparison covers the grammar only while the peer declares all of it and the vectors reach
// all of it: a command or argument added to the grammar and not to bench/cli11_peer.cpp, or
// given by no vector (bench/check_vectors.cpp), fails here rather than silently dropping out.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <vesk/args/command.hpp>
#include <vesk/args/matches.hpp>
#include <vesk/args/parse.hpp>
#include <vesk/args/view.hpp>
#include <vesk/cli/cli.hpp>
#include "check_vectors.hpp"
#ifdef VESK_BENCH_CLI11_PEER
#include "cli11_peer.hpp"
#include "peer_agreement.hpp"
#endif

namespace vesk::bench {
namespace {

// Each command of a declared tree by its path below the root (`live start`; empty for the
// root), and each path's commands in declaration order.
struct Tree {
  std::map<std::string, const args::Command*> commands;
  std::vector<std::string> paths;
};

std::string below(const std::string& path, std::string_view name) {
  return path.empty() ? std::string(name) : path + " " + std::string(name);
}

void walk(const args::Command& command, const std::string& path, Tree& tree) {
  tree.commands[path] = &command;
  tree.paths.push_back(path);
  for (const args::Command& sub : command.subcommands()) walk(sub, below(path, sub.name()), tree);
}

const Tree& grammar() {
  static const args::Command root = cli::Cli::build_command();
  static const Tree tree = [] {
    Tree t;
    walk(root, "", t);
    return t;
  }();
  return tree;
}

std::string shown(const std::string& path) {
  return "`vesk" + (path.empty() ? "" : " " + path) + "`";
}

// Every vector the benchmarks compare the parsers on.
std::vector<Words> compared_vectors() {
  std::vector<Words> all;
  for (const CheckVector& vector : check_vectors())
    all.emplace_back(vector.words.begin(), vector.words.end());
  const auto& others = other_vectors();
  all.insert(all.end(), others.begin(), others.end());
  return all;
}

// What a parse reached: each command on its path, with the ids of the arguments the command
// line gave it.
void note_given(args::Matches& matches, const std::string& path,
                std::map<std::string, std::set<std::string>>& given) {
  std::set<std::string>& ids = given[path];
  for (const args::Arg& arg : matches.command().args())
    if (matches.source(arg.id()) == args::ValueSource::command_line) ids.emplace(arg.id());
  if (auto sub = matches.remove_subcommand())
    note_given(sub->matches, below(path, sub->name), given);
}

TEST(BenchVectors, GiveEveryArgumentAndAliasOfEveryCommand) {
  std::map<std::string, std::set<std::string>> given;
  std::set<std::string> aliases_typed;
  const args::Command& root = *grammar().commands.at("");
  for (const Words& words : compared_vectors()) {
    auto matches = args::parse(root, words);
    if (!matches) continue;
    std::map<std::string, std::set<std::string>> reached;
    note_given(*matches, "", reached);
    for (auto& [path, ids] : reached) {
      given[path].merge(ids);
      const std::string_view alias = grammar().commands.at(path)->alias();
      if (!alias.empty() && std::find(words.begin(), words.end(), alias) != words.end())
        aliases_typed.insert(path);
    }
  }

  for (const std::string& path : grammar().paths) {
    const args::Command& command = *grammar().commands.at(path);
    if (command.subcommands().empty() && !given.contains(path))
      ADD_FAILURE() << "no vector reaches " << shown(path)
                    << ": add one to other_vectors() in bench/check_vectors.cpp";
    for (const args::Arg& arg : command.args())
      if (!given[path].contains(std::string(arg.id())))
        ADD_FAILURE() << "no vector gives " << shown(path) << " its argument `" << arg.id()
                      << "`: add one to other_vectors() in bench/check_vectors.cpp";
    if (!command.alias().empty() && !aliases_typed.contains(path))
      ADD_FAILURE() << "no vector reaches " << shown(path) << " by its alias `" << command.alias()
                    << "`: add one to other_vectors() in bench/check_vectors.cpp";
  }
}

#ifdef VESK_BENCH_CLI11_PEER

// What a command declares, as bench/cli11_peer.hpp's `Declared` lists it.
std::set<std::string> argument_names(const args::Command& command) {
  std::set<std::string> names;
  for (const args::Arg& arg : args::arguments(command)) {
    if (arg.is_positional()) names.insert("<" + std::string(arg.id()) + ">");
    if (arg.short_name() != '\0') names.insert(std::string{'-', arg.short_name()});
    if (!arg.long_name().empty()) names.insert("--" + std::string(arg.long_name()));
  }
  return names;
}

std::string joined(const std::set<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : " ") + name;
  return text;
}

TEST(Cli11Peer, DeclaresEveryCommandAliasAndArgumentOfTheGrammar) {
  std::map<std::string, cli11_peer::Declared> peer;
  for (cli11_peer::Declared& command : cli11_peer::declared())
    peer.emplace(command.path, std::move(command));

  for (const std::string& path : grammar().paths) {
    const auto found = peer.find(path);
    if (found == peer.end()) {
      ADD_FAILURE() << "the CLI11 peer does not declare " << shown(path)
                    << ": declare it in bench/cli11_peer.cpp";
      continue;
    }
    const args::Command& command = *grammar().commands.at(path);
    const std::vector<std::string> alias =
        command.alias().empty() ? std::vector<std::string>{}
                                : std::vector<std::string>{std::string(command.alias())};
    EXPECT_EQ(found->second.aliases, alias) << "aliases of " << shown(path);

    const std::set<std::string> ours = argument_names(command);
    const std::set<std::string> theirs(found->second.arguments.begin(),
                                       found->second.arguments.end());
    std::set<std::string> missing, extra;
    std::ranges::set_difference(ours, theirs, std::inserter(missing, missing.end()));
    std::ranges::set_difference(theirs, ours, std::inserter(extra, extra.end()));
    EXPECT_TRUE(missing.empty() && extra.empty())
        << "the arguments of " << shown(path) << " in bench/cli11_peer.cpp: missing ["
        << joined(missing) << "], not in the grammar [" << joined(extra) << "]";
    peer.erase(found);
  }
  for (const auto& [path, command] : peer)
    ADD_FAILURE() << "the CLI11 peer declares " << shown(path) << ", which the grammar does not";
}

TEST(Cli11Peer, AnswersEveryComparedVectorAsTheProjectDoes) {
  for (const std::string& what : cli11_peer::disagreements()) ADD_FAILURE() << what;
}

#else

TEST(Cli11Peer, IsBuilt) {
  GTEST_SKIP() << "built without CLI11 (Debian: libcli11-dev): the peer is not checked";
}

#endif

}  // namespace
}  // namespace vesk::bench
