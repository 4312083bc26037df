/*
 * Appends a readable form of a command record to a string. Visiting the variant picks the record,
 * render_record writes its name and fields, and each value goes back through the render_to
 * overloads, so a nested live command is written the same way. Text goes out quoted, bools and
 * numbers bare.
 */
#include "cli/render.hpp"

#include "cli/detail/top_level.hpp"
#include "text/escape.hpp"

namespace vesk::cli {

namespace {

// `Name`, or `Name { field: value, ... }` in field order.
template <class Record>
void render_record(std::string& out, const Record& record) {
  out += detail::Schema<Record>::info.variant;
  if constexpr (std::is_same_v<Record, Commands::Live>) {
    out += " { command: ";
    render_to(out, record.command);
    out += " }";
  } else if constexpr (detail::field_count<Record> > 0) {
    out += " { ";
    bool first = true;
    // The fold runs left to right, so the first field clears `first` and later ones get the comma:
    // `Name { a: 1, b: true }`.
    std::apply(
        [&](const auto&... f) {
          ((out += first ? "" : ", ", first = false, out += f.arg.id(), out += ": ",
            render_to(out, record.*(f.member))),
           ...);
        },
        detail::Schema<Record>::fields);
    out += " }";
  }
}

}  // namespace

void render_to(std::string& out, std::string_view text) {
  text::append_quoted(out, text);
}
void render_to(std::string& out, const std::string& text) {
  text::append_quoted(out, text);
}
// Without this overload a string literal would pick the bool one, a built-in pointer conversion,
// and print `true`.
void render_to(std::string& out, const char* text) {
  text::append_quoted(out, text);
}
void render_to(std::string& out, const std::filesystem::path& path) {
  text::append_quoted(out, path.native());
}
void render_to(std::string& out, bool value) {
  out += value ? "true" : "false";
}
void render_to(std::string& out, std::uint64_t value) {
  out += std::to_string(value);
}
void render_to(std::string& out, std::uint32_t value) {
  out += std::to_string(value);
}

void render_to(std::string& out, const Commands& command) {
  std::visit([&](const auto& record) { render_record(out, record); }, command.value);
}

void render_to(std::string& out, const LiveCommands& command) {
  std::visit([&](const auto& record) { render_record(out, record); }, command.value);
}

}  // namespace vesk::cli
