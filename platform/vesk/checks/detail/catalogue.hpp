#pragma once
// The program's registry: the checks declared in suites or added as tables, the suites, the
// environments and the listeners. It fills while the program starts, on one thread, and is
// only read once the run begins.

#include <cstddef>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <vesk/abi.hpp>
#include <vesk/checks/declaration.hpp>
#include <vesk/checks/declared.hpp>
#include <vesk/checks/environment.hpp>
#include <vesk/checks/listener.hpp>
#include <vesk/checks/registry.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

class Catalogue {
 public:
  /// The program's; made on first use, so that declarations in any file may come first.
  static Catalogue& instance();

  const SuiteGroup& suite(std::string_view name, const std::type_info* fixture, SuiteHooks hooks,
                          const SourceLocation& where);
  void add(std::unique_ptr<DeclaredCheck> check, const Declaration& declaration);
  void add_table(std::span<const CheckEntry* const> table);

  std::span<const CheckEntry* const> entries() const noexcept { return entries_; }
  std::size_t suite_count() const noexcept { return suites_.size(); }
  const SuiteGroup& suite_at(std::size_t index) const noexcept { return suites_[index]; }

  std::vector<std::unique_ptr<Environment>> environments;
  std::vector<std::unique_ptr<Listener>> listeners;
  /// Declarations refused, each the reason: the run refuses to start while there are any.
  std::vector<std::string> problems;

 private:
  struct Node {
    CheckEntry entry;
    std::string name;
    std::unique_ptr<DeclaredCheck> check;
  };

  std::deque<Node> nodes_;
  std::deque<SuiteGroup> suites_;
  std::unordered_map<std::string_view, SuiteGroup*> suites_by_name_;
  std::vector<const CheckEntry*> entries_;
};

/// "FILE:LINE:COLUMN" of an entry's name.
std::string position_of(const CheckEntry& entry);

/// Why `registry` cannot run: an empty name or a name two checks share (with where both
/// stand); empty when it can.
std::string registry_problem(std::span<const CheckEntry* const> registry);

}  // namespace vesk::checks::inline VESK_ABI::detail
