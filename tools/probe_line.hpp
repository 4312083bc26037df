#pragma once
// One line of `vesk-probe`: a JSON array of strings in, one JSON answer out. Kept apart from
// the tool's input and output loop so that the fuzz target drives exactly what the tool runs.

#include <memory>
#include <string>
#include <string_view>

namespace vesk::probe {

/// Answers input lines one at a time. It keeps its buffers from one line to the next, so a
/// long batch allocates little; one handler serves one thread.
class LineHandler {
 public:
  LineHandler();
  ~LineHandler();
  LineHandler(const LineHandler&) = delete;
  LineHandler& operator=(const LineHandler&) = delete;

  /// Appends the answer to `line` (without its line break) to `out`: exactly one JSON object
  /// and a line feed. `{"ok":true,"record":...}` for a parsed vector, `{"ok":false,...}` with
  /// the parse error's kind and message, `bad_input` for a line that is not an array of
  /// strings and `internal_error` if the grammar itself throws.
  void answer(std::string_view line, std::string& out);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

/// Appends `text` as a JSON string, as the answers carry it: invalid UTF-8 becomes U+FFFD so
/// that the line stays valid JSON.
void append_json_string(std::string& out, std::string_view text);

}  // namespace vesk::probe
