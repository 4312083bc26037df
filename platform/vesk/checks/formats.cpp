/*
 * Keeps the linked list of a program's format registrations and builds from it, after the
 * library's own formats, the table that runs look formats up in. Each registration made or undone
 * raises `g_generation`, which tells `FormatTable::current` that its cached table is out of date.
 * One mutex guards the list, the counter and the cache.
 */
#include <vesk/checks/detail/formats.hpp>

#include <cstdint>
#include <mutex>
#include <utility>

#include <vesk/text/shown.hpp>

namespace vesk::checks::inline VESK_ABI {

namespace {

// The registrations, in the order they were made. Registrations are made and undone while
// static objects are built and destroyed, so everything here is constant-initialised.
constinit std::mutex g_mutex;
constinit FormatRegistration* g_first = nullptr;
constinit std::uint64_t g_generation = 0;

bool is_name(std::string_view name) noexcept {
  if (name.empty() || name.front() == '-') return false;
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_' || c == '.';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

FormatRegistration::FormatRegistration(const ReportFormat& format) noexcept : format_(&format) {
  const std::lock_guard lock(g_mutex);
  // Walks the links rather than the nodes, so an empty list needs no case of its own and the new
  // entry lands last.
  FormatRegistration** end = &g_first;
  while (*end != nullptr) end = &(*end)->next_;
  *end = this;
  ++g_generation;
}

FormatRegistration::~FormatRegistration() {
  const std::lock_guard lock(g_mutex);
  // Unlinks through the pointer that leads here, be it `g_first` or the `next_` of the entry
  // before.
  for (FormatRegistration** at = &g_first; *at != nullptr; at = &(*at)->next_) {
    if (*at == this) {
      *at = next_;
      break;
    }
  }
  ++g_generation;
}

namespace detail {

// The cached table is shared and never changed once made: a rebuild replaces the pointer, and a
// caller holding the old table keeps it alive. The formats themselves are only pointed to.
std::shared_ptr<const FormatTable> FormatTable::current() {
  static std::shared_ptr<const FormatTable> made;
  static std::uint64_t made_at = 0;
  const std::lock_guard lock(g_mutex);
  // The statics above are read and written only under the lock.
  if (made == nullptr || made_at != g_generation) {
    std::shared_ptr<FormatTable> table(new FormatTable());
    for (const FormatsOfFile file : library_format_files()) {
      for (const ReportFormat& format : file()) table->add(format);
    }
    for (const FormatRegistration* r = g_first; r != nullptr; r = r->next_) table->add(*r->format_);
    made = std::move(table);
    made_at = g_generation;
  }
  return made;
}

// Only the first problem is kept, and the format is added even so. The library's formats come
// first, so a program's format that takes one of their names is the one found to be the duplicate.
void FormatTable::add(const ReportFormat& format) {
  if (!problem_) {
    if (!is_name(format.name)) {
      problem_ = "the report format " + text::shown_word(format.name) +
                 " is misnamed: a name is letters, digits, '-', '_' and '.', not starting with '-'";
    } else if (find(format.name) != nullptr) {
      problem_ = "two report formats are named " + text::shown_word(format.name);
    } else if (format.stream == nullptr && format.file == nullptr) {
      problem_ = "the report format " + text::shown_word(format.name) +
                 " has neither a stream nor a file report";
    }
  }
  // Added after the checks, or `find` would meet the format itself and call it a duplicate.
  formats_.push_back(&format);
  if (format.stream != nullptr) stream_names_.push_back(format.name);
  if (format.file != nullptr) file_names_.push_back(format.name);
}

const ReportFormat* FormatTable::find(std::string_view name) const noexcept {
  for (const ReportFormat* format : formats_) {
    if (format->name == name) return format;
  }
  return nullptr;
}

// Joins names for a sentence: a, b and c with the suffix ":PATH" give "a:PATH, b:PATH or c:PATH".
// Two names get only " or ", and none gives an empty text.
std::string listed(std::span<const std::string_view> names, std::string_view suffix) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i != 0) text += i + 1 == names.size() ? " or " : ", ";
    text += names[i];
    text += suffix;
  }
  return text;
}

}  // namespace detail

}  // namespace vesk::checks::inline VESK_ABI
