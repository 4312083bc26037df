/*
 * Appends values to a string in their textual form: text and paths quoted and escaped, numbers in
 * decimal. Records are written from a table of rows, each supplying a function that finds its
 * member and one that renders it, so one loop serves every record type.
 */
#include <vesk/args/render.hpp>

#include <charconv>
#include <iterator>

#include <vesk/text/escape.hpp>

namespace vesk::args::inline VESK_ABI {

void render_to(std::string& out, std::string_view text) {
  text::append_quoted(out, text);
}
void render_to(std::string& out, const std::string& text) {
  text::append_quoted(out, text);
}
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
void render_to(std::string& out, std::int64_t value) {
  out += std::to_string(value);
}

namespace {

template <class F>
void render_real(std::string& out, F value) {
  char text[64];
  out.append(text, std::to_chars(std::begin(text), std::end(text), value).ptr);
}

}  // namespace

void render_to(std::string& out, double value) {
  render_real(out, value);
}
// Kept apart from `double` so that the shortest form is chosen at `float` precision: 0.1f gives
// `0.1`, where widening first would give `0.10000000149011612`.
void render_to(std::string& out, float value) {
  render_real(out, value);
}

}  // namespace vesk::args::inline VESK_ABI

namespace vesk::args::inline VESK_ABI::detail {

void render_rows(std::string& out, std::string_view name, std::span<const RenderedRow> rows,
                 const void* record) {
  out += name;
  if (rows.empty()) return;
  out += " { ";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i != 0) out += ", ";
    out += rows[i].id;
    out += ": ";
    // The types are erased here: `record` must be the type the rows were built for, and `render`
    // must expect the type `member` points at.
    rows[i].render(out, rows[i].member(record));
  }
  out += " }";
}

}  // namespace vesk::args::inline VESK_ABI::detail
