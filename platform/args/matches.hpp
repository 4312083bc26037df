#pragma once
// What a parse found: per argument the values given (or defaulted), and the chosen subcommand.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "args/command.hpp"
#include "args/detail/small_vector.hpp"
#include "args/value.hpp"

namespace vesk::args {

namespace detail {
class Matcher;
}

struct SubcommandMatches;

/// The matches of one command. They borrow the argument vector and the declaration they were
/// made from: convert them into owned values before either ends. Each value can be removed
/// once; removal is how a conversion reads. An ordinary command line fits in the matches
/// themselves; only a long one uses the heap.
class Matches {
 public:
  explicit Matches(const Command& command) { levels_.push_back({.command = &command, .begin = 0}); }

  const Command& command() const noexcept { return *levels_[0].command; }

  /// The declared name of the chosen subcommand (also when an alias selected it).
  std::optional<std::string_view> subcommand_name() const noexcept;
  /// Takes the chosen subcommand out, with its own matches.
  std::optional<SubcommandMatches> remove_subcommand();

  /// True when the argument has a value left: given, defaulted, or a flag.
  bool contains(std::string_view id) const noexcept { return source(id).has_value(); }
  /// Where the argument's first remaining value came from; empty when it has none.
  std::optional<ValueSource> source(std::string_view id) const noexcept;

  /// Removes the argument's first remaining value, read as `T` (see `ValueType`). Empty, and
  /// nothing removed, when the argument has no value left, is not declared, or is of a kind
  /// `T` cannot hold.
  template <class T>
  std::optional<T> remove_one(std::string_view id) {
    const std::optional<std::size_t> arg = index_of(id);
    if (!arg || !ValueType<T>::reads(command().args()[*arg])) return std::nullopt;
    return remove_one_at<T>(*arg);
  }
  /// Removes all of the argument's values, in command-line order.
  template <class T>
  std::vector<T> remove_many(std::string_view id) {
    const std::optional<std::size_t> arg = index_of(id);
    if (!arg || !ValueType<T>::reads(command().args()[*arg])) return {};
    return remove_many_at<T>(*arg);
  }

  /// The same for the argument at `arg` in `command().args()`, whose kind the caller knows
  /// `T` reads.
  template <class T>
  std::optional<T> remove_one_at(std::size_t arg) {
    const std::optional<RawValue> value = take(arg);
    if (!value) return std::nullopt;
    return ValueType<T>::from(*value);
  }
  template <class T>
  std::vector<T> remove_many_at(std::size_t arg) {
    std::vector<T> out;
    out.reserve(count(arg));
    for (Entry& e : entries())
      if (e.arg == arg && !e.taken) {
        e.taken = true;
        out.push_back(ValueType<T>::from(e.value));
      }
    return out;
  }

 private:
  friend class detail::Matcher;

  struct Entry {
    std::uint32_t arg = 0;  // index into the level's command().args()
    bool taken = false;
    RawValue value;
  };

  // One command of the chain root → chosen subcommand → ...; its entries start at `begin`.
  struct Level {
    const Command* command = nullptr;
    std::size_t begin = 0;
    std::string_view subcommand = {};  // declared name of the chosen subcommand; empty if none
  };

  Matches(detail::SmallVector<Entry, 16>&& entries, detail::SmallVector<Level, 4>&& levels)
      : entries_(std::move(entries)), levels_(std::move(levels)) {}

  // This command's own entries, [levels_[0].begin, levels_[1].begin).
  std::span<Entry> entries() noexcept {
    const std::size_t end = levels_.size() > 1 ? levels_[1].begin : entries_.size();
    return {entries_.data() + levels_[0].begin, end - levels_[0].begin};
  }
  std::span<const Entry> entries() const noexcept { return const_cast<Matches*>(this)->entries(); }

  std::optional<std::size_t> index_of(std::string_view id) const noexcept;
  std::optional<RawValue> take(std::size_t arg) noexcept;
  std::size_t count(std::size_t arg) const noexcept;

  detail::SmallVector<Entry, 16> entries_;
  detail::SmallVector<Level, 4> levels_;
};

struct SubcommandMatches {
  std::string_view name;
  Matches matches;
};

}  // namespace vesk::args
