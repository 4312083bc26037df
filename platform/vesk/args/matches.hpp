#pragma once
// What a parse found: per argument the values given (or defaulted), and the chosen subcommand.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <vesk/abi.hpp>
#include <vesk/args/command.hpp>
#include <vesk/args/detail/small_vector.hpp>
#include <vesk/args/value.hpp>

namespace vesk::args::inline VESK_ABI {

namespace detail {
class Matcher;

/// Whether values of `arg` can be read as `T`: those of `T`'s own reader, and for the types
/// that always read them, those of a `u32` argument as `std::uint64_t`, of text as a path,
/// and of text with `E`'s names as `E`.
template <class T>
bool reads(const Arg& arg) noexcept {
  const Reader* reader = &arg.reader();
  if (reader == reader_of<T>()) return true;
  if constexpr (std::is_same_v<T, std::uint64_t>)
    return reader == reader_of<std::uint32_t>();
  else if constexpr (std::is_same_v<T, std::filesystem::path>)
    return reader == reader_of<std::string>();
  else if constexpr (ChoiceEnum<T>)
    return reader == reader_of<std::string>() &&
           arg.choices().data() == ValueType<T>::choices.data();
  else
    return false;
}

}  // namespace detail

struct SubcommandMatches;

/// The matches of one command. They borrow the argument vector and the declaration they were
/// made from: convert them into owned values before either ends. The matches of a subcommand
/// borrow those of its parent in turn: use them while the parent lives, where it lives. Each
/// value can be removed once; removal is how a conversion reads. An ordinary command line fits
/// in the matches themselves; only a long one uses the heap.
class Matches {
 public:
  /// Matches of `command` with no values and no subcommand.
  explicit Matches(const Command& command) : own_(std::in_place), store_(&*own_) {
    own_->levels.push_back({.command = &command});
  }
  Matches(Matches&& other) noexcept { take_over(other); }
  Matches& operator=(Matches&& other) noexcept {
    if (this != &other) take_over(other);
    return *this;
  }
  Matches(const Matches&) = delete;
  Matches& operator=(const Matches&) = delete;
  ~Matches() = default;

  const Command& command() const noexcept { return *level().command; }

  /// The declared name of the chosen subcommand (also when an alias selected it).
  std::optional<std::string_view> subcommand_name() const noexcept {
    const Command* chosen = subcommand();
    if (chosen == nullptr) return std::nullopt;
    return chosen->name();
  }
  /// The declaration of the chosen subcommand; null when there is none (left).
  const Command* subcommand() const noexcept {
    return subcommand_taken_ ? nullptr : level().chosen;
  }
  /// Takes the chosen subcommand out, with its own matches (which borrow these).
  std::optional<SubcommandMatches> remove_subcommand();

  /// True when the argument has a value left: given, defaulted, or a flag.
  bool contains(std::string_view id) const noexcept { return source(id).has_value(); }
  /// Where the argument's first remaining value came from; empty when it has none.
  std::optional<ValueSource> source(std::string_view id) const noexcept;

  /// Removes the argument's first remaining value, read as `T` (see `ValueType`). Empty, and
  /// nothing removed, when the argument has no value left, is not declared, or holds values
  /// of another type (see `detail::reads`).
  template <class T>
  std::optional<T> remove_one(std::string_view id) {
    const std::optional<std::size_t> arg = index_of(id);
    if (!arg || !detail::reads<T>(command().args()[*arg])) return std::nullopt;
    return remove_one_at<T>(*arg);
  }
  /// Removes all of the argument's values, in command-line order.
  template <class T>
  std::vector<T> remove_many(std::string_view id) {
    const std::optional<std::size_t> arg = index_of(id);
    if (!arg || !detail::reads<T>(command().args()[*arg])) return {};
    return remove_many_at<T>(*arg);
  }

  /// The same for the argument at `arg` in `command().args()`, whose kind the caller knows
  /// `T` reads.
  template <class T>
  std::optional<T> remove_one_at(std::size_t arg) {
    const RawValue* value = take(arg);
    if (value == nullptr) return std::nullopt;
    return detail::Convert<T>::from(*value);
  }
  template <class T>
  std::vector<T> remove_many_at(std::size_t arg) {
    std::vector<T> out;
    for (Entry& e : entries()) {
      if (e.arg != arg || e.taken) continue;
      e.taken = true;
      out.push_back(detail::Convert<T>::from(e.value));
    }
    return out;
  }

  /// Removes the argument's first remaining value; null when it has none left.
  const RawValue* take(std::size_t arg) noexcept;
  /// The number of values the argument has left.
  std::size_t count(std::size_t arg) const noexcept {
    std::size_t n = 0;
    for (const Entry& e : entries()) n += e.arg == arg && !e.taken ? 1 : 0;
    return n;
  }

  /// Removes every value left, calling `f(arg, value)` for each with the argument's position
  /// in `command().args()`: the given ones in command-line order, then the defaults.
  template <class F>
  void remove_all(F&& f) {
    for (Entry& e : entries()) {
      if (e.taken) continue;
      e.taken = true;
      f(std::size_t{e.arg}, std::as_const(e.value));
    }
  }

 private:
  friend class detail::Matcher;
  struct Store;

 public:
  /// What the parser made; only it has one to give.
  explicit Matches(Store&& store) : own_(std::move(store)), store_(&*own_) {}

 private:
  // A value of a command: given ones in command-line order, then the defaults.
  struct Entry {
    RawValue value;
    std::uint32_t arg = 0;  // index into the command's args()
    ValueSource source = ValueSource::command_line;
    bool taken = false;
  };

  // One command of the chain root → chosen subcommand → ...; its entries start at `begin`.
  struct Level {
    const Command* command = nullptr;
    std::size_t begin = 0;
    const Command* chosen = nullptr;  // the chosen subcommand, if any
  };

  // What a parse found at every level, owned by the root's matches.
  struct Store {
    detail::SmallVector<Entry, 16> entries;
    detail::SmallVector<Level, 4> levels;
  };

  Matches(Store* store, std::size_t level) : store_(store), level_(level) {}

  void take_over(Matches& other) noexcept {
    const bool owned = other.own_ && other.store_ == &*other.own_;
    own_ = std::move(other.own_);
    store_ = owned ? &*own_ : other.store_;
    level_ = other.level_;
    subcommand_taken_ = other.subcommand_taken_;
  }

  const Level& level() const noexcept { return store_->levels[level_]; }

  // This command's own entries.
  std::span<Entry> entries() const noexcept {
    const std::size_t begin = level().begin;
    const std::size_t end = level_ + 1 < store_->levels.size() ? store_->levels[level_ + 1].begin
                                                               : store_->entries.size();
    return {store_->entries.data() + begin, end - begin};
  }

  std::optional<std::size_t> index_of(std::string_view id) const noexcept;

  std::optional<Store> own_;  // the root's; a subcommand's matches have none
  Store* store_ = nullptr;
  std::size_t level_ = 0;
  bool subcommand_taken_ = false;
};

struct SubcommandMatches {
  std::string_view name;
  Matches matches;
};

}  // namespace vesk::args::inline VESK_ABI
