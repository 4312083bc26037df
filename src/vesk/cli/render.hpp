#pragma once
// The textual form of records and their values, as failure messages and tools show them:
// `Send { target: "target", from: Some("from"), reply_to: None, deferred: false }`.

#include <string>

#include <vesk/abi.hpp>
#include <vesk/args/render.hpp>
#include <vesk/cli/records.hpp>

namespace vesk::cli::inline VESK_ABI {

void render_to(std::string& out, const Commands& command);
void render_to(std::string& out, const LiveCommands& command);

/// The rendering of any record or value above.
template <class T>
std::string render(const T& value) {
  using args::render_to;
  std::string out;
  render_to(out, value);
  return out;
}

}  // namespace vesk::cli::inline VESK_ABI
