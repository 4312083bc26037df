/*
 * Finds and removes values in a store that all levels of a parse share. Removal only marks an
 * entry as taken, so the positions where each level's entries begin stay valid.
 */
#include <vesk/args/matches.hpp>

namespace vesk::args::inline VESK_ABI {

std::optional<SubcommandMatches> Matches::remove_subcommand() {
  const Command* chosen = subcommand();
  if (chosen == nullptr) return std::nullopt;
  subcommand_taken_ = true;
  // The new matches point into this store without owning it; moving the root's matches afterwards
  // would leave that pointer behind.
  return SubcommandMatches{chosen->name(), Matches(store_, level_ + 1)};
}

std::optional<std::size_t> Matches::index_of(std::string_view id) const noexcept {
  const Arg* arg = command().find_arg(id);
  if (arg == nullptr) return std::nullopt;
  return static_cast<std::size_t>(arg - command().args().data());
}

std::optional<ValueSource> Matches::source(std::string_view id) const noexcept {
  const auto arg = index_of(id);
  if (!arg) return std::nullopt;
  for (const Entry& e : entries())
    if (e.arg == *arg && !e.taken) return e.source;
  return std::nullopt;
}

const RawValue* Matches::take(std::size_t arg) noexcept {
  for (Entry& e : entries()) {
    if (e.arg != arg || e.taken) continue;
    e.taken = true;
    return &e.value;
  }
  return nullptr;
}

}  // namespace vesk::args::inline VESK_ABI
