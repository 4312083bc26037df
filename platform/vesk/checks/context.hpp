#pragma once
// Notes that say where in a check a failure happened: which row, which file, which round.
//
//     for (const Case& c : kCases) {
//       const vesk::checks::Context row("row " + c.name);
//       expect_eq(parse(c.text), c.value);  // a failure ends with the note and where it was made
//     }

#include <string>

#include <vesk/abi.hpp>
#include <vesk/checks/location.hpp>

namespace vesk::checks::inline VESK_ABI {

namespace detail {
void append_contexts(std::string& message);
}  // namespace detail

/// A note shown with every failure of the calling thread while it lives (`fail`, `add_failure`
/// and every assertion): after the failure's message, one line per open note, outermost first,
/// "FILE:LINE:COLUMN: note: " and the note, where FILE:LINE:COLUMN is where it was made.
/// Contexts nest in scopes on one thread; make and destroy each on the same thread.
class Context {
 public:
  explicit Context(std::string note, SourceLocation where = SourceLocation::current());
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  const std::string& note() const noexcept { return note_; }
  const SourceLocation& where() const noexcept { return where_; }

 private:
  std::string note_;
  SourceLocation where_;
  Context* outer_;

  friend void detail::append_contexts(std::string& message);
};

}  // namespace vesk::checks::inline VESK_ABI
