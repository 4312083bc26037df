/*
 * Writes the list of selected checks without running them, as JSON events or as plain lines.
 * write_list() picks the form and flushes the writer once at the end; for JSON it hands over to
 * write_json(), which writes an opening event, an event per check and a closing one with the
 * totals.
 */
#include <vesk/checks/detail/list.hpp>

#include <string>
#include <string_view>

#include <vesk/checks/detail/json.hpp>

namespace vesk::checks::inline VESK_ABI {

namespace {

std::string_view kind_name(CheckKind kind) {
  switch (kind) {
    case CheckKind::unit:
      return "unit";
    case CheckKind::integration:
      return "integration";
    case CheckKind::doc_example:
      return "doc_example";
    case CheckKind::unknown:
      // Leaving the switch here gives a value outside the enumerators the same answer as unknown.
      break;
  }
  return "unknown";
}

void write_json(const Selection& selection, detail::Writer& out) {
  out.write("{ \"type\": \"suite\", \"event\": \"discovery\" }\n");
  std::size_t ignored = 0;
  for (const Selected& check : selection.checks) {
    const CheckEntry& e = *check.entry;
    // Whether a check is ignored is taken from the selection, not from the entry. Ignored checks
    // still count as tests: three checks with one ignored give tests 3, total 3 and ignored 1.
    if (check.ignore) ++ignored;
    std::string line = R"({ "type": "test", "event": "discovered", "name": )";
    detail::append_json_string(line, e.name);
    line += R"(, "kind": ")";
    line += kind_name(e.kind);
    line += check.ignore ? R"(", "ignore": true)" : R"(", "ignore": false)";
    line += R"(, "ignore_message": )";
    // A check without a message gets an empty string, so the field is present in each event and is
    // always a string.
    detail::append_json_string(line, e.ignore_message.value_or(""));
    line += R"(, "source_path": )";
    detail::append_json_string(line, e.source_path);
    line += R"(, "start_line": )" + std::to_string(e.start_line) + R"(, "start_col": )" +
            std::to_string(e.start_col) + R"(, "end_line": )" + std::to_string(e.end_line) +
            R"(, "end_col": )" + std::to_string(e.end_col) + " }\n";
    out.write(line);
  }
  const std::string count = std::to_string(selection.checks.size());
  out.write(R"({ "type": "suite", "event": "completed", "tests": )" + count +
            R"(, "benchmarks": 0, "total": )" + count + R"(, "ignored": )" +
            std::to_string(ignored) + " }\n");
}

}  // namespace

void detail::write_list(const Selection& selection, Format format, Writer& out) {
  if (format == Format::json) {
    write_json(selection, out);
  } else {
    for (const Selected& check : selection.checks) {
      out.write(check.entry->name);
      out.write(": test\n");
    }
    // Only pretty adds the summary; the other plain forms end with the names. One check gives "1
    // test, 0 benchmarks", and an empty list gives "0 tests, 0 benchmarks" with no blank line
    // before it.
    if (format == Format::pretty) {
      const std::size_t n = selection.checks.size();
      if (n != 0) out.write("\n");
      out.write(std::to_string(n) + (n == 1 ? " test" : " tests") + ", 0 benchmarks\n");
    }
  }
  out.flush();
}

}  // namespace vesk::checks::inline VESK_ABI
