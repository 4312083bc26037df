/*
 * Holds the program's one catalogue of checks, suites, environments and listeners, with the
 * functions that fill and read it. A suite is declared first, and the `SuiteGroup` this returns
 * goes into the declarations of its checks, which `Catalogue::add` turns into `CheckEntry`
 * records. Declared checks and the rows of added tables share one list of pointers, in the order
 * they joined. Faulty declarations are collected in `problems` instead of being thrown, while
 * `registry_problem` looks through a finished list for empty and repeated names.
 */
#include <vesk/checks/registration.hpp>

#include <deque>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include <vesk/checks/detail/catalogue.hpp>
#include <vesk/checks/detail/exit_guard.hpp>
#include <vesk/checks/steps.hpp>
#include <vesk/text/shown.hpp>

namespace vesk::checks::inline VESK_ABI {

namespace detail {

namespace {

std::string position_text(const SourceLocation& where) {
  return std::string(where.file) + ":" + std::to_string(where.line) + ":" +
         std::to_string(where.column);
}

// The `run` of a declared check, for callers that run an entry by hand: its fixture and body
// without its suite's set-up, which only a run provides.
RunResult run_declared() {
  // `run` takes no arguments, so the entry to run is found through the calling thread's current
  // check.
  const CheckEntry* entry = running_check();
  if (entry == nullptr || entry->declared == nullptr)
    return RunResult::failed("a declared check runs only under the runner");
  Steps steps;
  entry->declared->run(steps);
  // Reached only when the body returns; an exception from `run` leaves the function before this
  // call.
  steps.finish();
  return RunResult::passed();
}

}  // namespace

// The catalogue is built on first use, so a declaration in any file finds it ready, whatever order
// the files' static variables are initialised in.
Catalogue& Catalogue::instance() {
  // Never destroyed: a process that ends through `exit` (a death check's child, say) must not
  // destroy environments whose threads it does not have.
  static Catalogue* const catalogue = new Catalogue;
  return *catalogue;
}

const SuiteGroup& Catalogue::suite(std::string_view name, const std::type_info* fixture,
                                   SuiteHooks hooks, const SourceLocation& where) {
  if (name.empty()) {
    problems.push_back("a suite at " + position_text(where) + " has an empty name");
  }
  if (const auto found = suites_by_name_.find(name); found != suites_by_name_.end()) {
    SuiteGroup& known = *found->second;
    // Two `type_info` objects can describe the same type, for instance across shared libraries, so
    // differing addresses are followed by a comparison of the objects. A null fixture matches only
    // another null.
    const bool same = known.fixture == fixture || (known.fixture != nullptr && fixture != nullptr &&
                                                   *known.fixture == *fixture);
    if (!same) {
      problems.push_back("the suite " + text::shown_word(name) + " is declared at " +
                         position_text(known.where) + " and at " + position_text(where) +
                         " with different fixtures");
    }
    // The first declaration stays in force: the hooks and position of a later one are dropped,
    // even when the fixtures agree.
    return known;
  }
  // The name map and each check's `group_` keep the address of this group, so the container must
  // not move its elements as it grows.
  SuiteGroup& made = suites_.emplace_back();
  made.name = name;
  made.fixture = fixture;
  made.hooks = hooks;
  made.where = where;
  made.index = suites_.size() - 1;
  suites_by_name_.emplace(made.name, &made);
  return made;
}

void Catalogue::add(std::unique_ptr<DeclaredCheck> check, const Declaration& declaration) {
  Node& node = nodes_.emplace_back();
  const Name& row = *declaration.row;
  const SourceLocation& where = row.where();
  // Reserves the exact length: suite `Math`, name `adds` and suffix `/0` need 4 + 1 + 4 + 2 = 11
  // characters for `Math.adds/0`.
  node.name.reserve(declaration.suite->name.size() + 1 + row.text().size() +
                    declaration.suffix.size());
  node.name += declaration.suite->name;
  node.name += '.';
  node.name += row.text();
  node.name += declaration.suffix;
  check->group_ = declaration.suite;
  check->base_name_ = row.text();
  check->type_param_ = declaration.type_param;
  check->value_param_ = declaration.value_param;
  node.check = std::move(check);

  const CheckSettings& settings = *declaration.settings;
  CheckEntry& entry = node.entry;
  // The entry only views the node's text, so this comes after the last append, which could have
  // moved the characters. For the same reason the node must stay where it is once `entries_`
  // points into it.
  entry.name = node.name;
  entry.ignore = settings.ignore;
  entry.ignore_message = settings.ignore_message;
  entry.source_path = where.file;
  entry.start_line = where.line;
  entry.start_col = where.column;
  entry.end_line = where.line;
  entry.end_col = where.column + row.text().size();
  entry.expect_failure = settings.expect_failure;
  entry.kind = settings.kind;
  entry.run = &run_declared;
  entry.declared = node.check.get();
  // Tests the row's own text because the full name has at least the dot in it, so the empty-name
  // test in `registry_problem` would not notice.
  if (row.text().empty()) {
    problems.push_back("a check of the suite " + text::shown_word(declaration.suite->name) +
                       " at " + position_text(where) + " has an empty name");
  }
  entries_.push_back(&entry);
}

// Copies the pointers, not the entries, so the table's entries must outlive the catalogue's use of
// them.
void Catalogue::add_table(std::span<const CheckEntry* const> table) {
  entries_.insert(entries_.end(), table.begin(), table.end());
}

std::string position_of(const CheckEntry& entry) {
  return std::string(entry.source_path) + ":" + std::to_string(entry.start_line) + ":" +
         std::to_string(entry.start_col);
}

// Stops at the first problem and returns its text, or an empty string when there is none. For the
// names `a`, `b`, `a` it reports the positions of the first and third entries.
std::string registry_problem(std::span<const CheckEntry* const> registry) {
  std::unordered_map<std::string_view, const CheckEntry*> seen;
  seen.reserve(registry.size());
  for (const CheckEntry* entry : registry) {
    if (entry->name.empty()) return "a check at " + position_of(*entry) + " has an empty name";
    const auto [at, added] = seen.emplace(entry->name, entry);
    if (!added) {
      return "two checks are named " + text::shown_word(entry->name) + ": at " +
             position_of(*at->second) + " and at " + position_of(*entry);
    }
  }
  return {};
}

std::string_view keep_name(std::string text) {
  // Names made at run time belong to checks that live as long as the program.
  static std::deque<std::string> kept;
  // Adding at the end of a deque leaves its elements in place, so views returned earlier stay
  // valid, even of short strings whose characters lie inside the string object.
  return kept.emplace_back(std::move(text));
}

const SuiteGroup& declare_suite(std::string_view name, const std::type_info* fixture,
                                SuiteHooks hooks, const SourceLocation& where) {
  return Catalogue::instance().suite(name, fixture, hooks, where);
}

void declare_check(std::unique_ptr<DeclaredCheck> check, Declaration declaration) {
  Catalogue::instance().add(std::move(check), declaration);
}

}  // namespace detail

std::span<const CheckEntry* const> registered_checks() noexcept {
  return detail::Catalogue::instance().entries();
}

const CheckEntry* current_check() noexcept {
  return detail::running_check();
}

bool add_checks(std::span<const CheckEntry* const> table) {
  detail::Catalogue::instance().add_table(table);
  return true;
}

Environment& add_environment(std::unique_ptr<Environment> environment) {
  if (!environment) throw std::invalid_argument("add_environment: the environment is null");
  // The reference is to the object the pointer owns, not to the list's slot, so it survives later
  // additions.
  return *detail::Catalogue::instance().environments.emplace_back(std::move(environment));
}

Listener& add_listener(std::unique_ptr<Listener> listener) {
  if (!listener) throw std::invalid_argument("add_listener: the listener is null");
  return *detail::Catalogue::instance().listeners.emplace_back(std::move(listener));
}

std::string_view suite_of(const CheckEntry& entry) noexcept {
  // A declared check knows its suite. Splitting the name could get it wrong: with a suffix that
  // has a dot, `Math.adds/1.5` would give `Math.adds/1`.
  if (entry.declared != nullptr) return entry.declared->suite();
  const std::size_t dot = entry.name.rfind('.');
  // Splits at the last dot, so `a.b.c` belongs to `a.b`; a name without a dot has an empty suite.
  return dot == std::string_view::npos ? std::string_view() : entry.name.substr(0, dot);
}

}  // namespace vesk::checks::inline VESK_ABI
