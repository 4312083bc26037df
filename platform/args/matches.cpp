/*
 * Reads and removes one command's values from a buffer that also holds those of its chosen
 * subcommands. An id is first resolved to an argument index, which then selects entries within
 * this command's own range. Splitting off the subcommand hands over the buffer and the rest of the
 * chain.
 */
#include "args/matches.hpp"

namespace vesk::args {

std::optional<std::string_view> Matches::subcommand_name() const noexcept {
  if (levels_.size() < 2) return std::nullopt;
  return levels_[0].subcommand;
}

std::optional<SubcommandMatches> Matches::remove_subcommand() {
  if (levels_.size() < 2) return std::nullopt;
  const std::string_view name = levels_[0].subcommand;
  // The subcommand takes the buffer (its values lie past this command's own); this command
  // keeps a copy of its own values, which are few or none.
  detail::SmallVector<Entry, 16> own;
  const std::span<const Entry> mine = entries();
  own.append(mine.data(), mine.data() + mine.size());
  detail::SmallVector<Level, 4> chain;
  // The remaining levels keep their `begin` offsets, which stay right because the buffer moves
  // over whole, with this command's entries still at its front.
  chain.append(levels_.begin() + 1, levels_.end());
  Matches sub(std::move(entries_), std::move(chain));
  const Command* self = levels_[0].command;
  entries_ = std::move(own);
  levels_.clear();
  levels_.push_back({.command = self, .begin = 0});
  return SubcommandMatches{name, std::move(sub)};
}

std::optional<std::size_t> Matches::index_of(std::string_view id) const noexcept {
  const auto args = command().args();
  for (std::size_t i = 0; i < args.size(); ++i)
    if (args[i].id() == id) return i;
  return std::nullopt;
}

std::optional<ValueSource> Matches::source(std::string_view id) const noexcept {
  const auto arg = index_of(id);
  if (!arg) return std::nullopt;
  for (const Entry& e : entries())
    if (e.arg == *arg && !e.taken) return e.value.source;
  return std::nullopt;
}

std::optional<RawValue> Matches::take(std::size_t arg) noexcept {
  for (Entry& e : entries()) {
    if (e.arg == arg && !e.taken) {
      // Marked rather than erased: erasing would shift later entries and break the offsets of the
      // levels after this one.
      e.taken = true;
      return e.value;
    }
  }
  return std::nullopt;
}

std::size_t Matches::count(std::size_t arg) const noexcept {
  std::size_t n = 0;
  for (const Entry& e : entries()) n += e.arg == arg && !e.taken ? 1 : 0;
  return n;
}

}  // namespace vesk::args
