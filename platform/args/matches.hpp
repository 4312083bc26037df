#pragma once
// What a parse found: per argument the values given (or defaulted), and the chosen subcommand.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "args/command.hpp"

namespace vesk::args {

namespace detail {
class Matcher;
}

struct SubcommandMatches;

/// Where a value in the matches came from.
enum class ValueSource : std::uint8_t { command_line, default_value };

/// The matches of one command. They borrow the argument vector and the declaration they were
/// made from: convert them into owned values before either ends. Each value can be removed
/// once; removal is how a conversion reads.
class Matches {
 public:
  explicit Matches(const Command& command);
  Matches(Matches&&) noexcept;
  Matches& operator=(Matches&&) noexcept;
  ~Matches();

  const Command& command() const noexcept { return *command_; }

  /// The declared name of the chosen subcommand (also when an alias selected it).
  std::optional<std::string_view> subcommand_name() const noexcept;
  /// Takes the chosen subcommand out, with its own matches.
  std::optional<SubcommandMatches> remove_subcommand();

  /// True when the argument has a value left: given, defaulted, or a flag.
  bool contains(std::string_view id) const noexcept;
  /// Where the argument's first remaining value came from; empty when it has none.
  std::optional<ValueSource> source(std::string_view id) const noexcept;

  /// Removes the argument's value, read as `T`: `std::string` (text), `std::filesystem::path`
  /// (path or text), `std::uint64_t` (u64 or u32), `std::uint32_t` (u32) or `bool` (flag).
  /// Empty, and nothing removed, when the argument has no value left, is not declared, or is
  /// of a kind `T` cannot hold.
  template <class T>
  std::optional<T> remove_one(std::string_view id);
  /// Removes all of the argument's values, in command-line order.
  template <class T>
  std::vector<T> remove_many(std::string_view id);

 private:
  friend class detail::Matcher;

  struct Value {
    std::uint32_t arg = 0;  // index into command().args()
    ValueSource source = ValueSource::command_line;
    bool taken = false;
    std::string_view text;
    std::uint64_t number = 0;  // u64, u32 and flag values
  };

  std::optional<std::uint32_t> index_of(std::string_view id) const noexcept;
  Value* take(std::string_view id);

  const Command* command_;
  std::vector<Value> values_;
  std::string_view subcommand_name_;
  std::unique_ptr<Matches> subcommand_;
};

struct SubcommandMatches {
  std::string_view name;
  Matches matches;
};

}  // namespace vesk::args
