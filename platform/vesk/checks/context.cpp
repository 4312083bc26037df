/*
 * Keeps each thread's live notes as a linked list running through the objects themselves:
 * construction pushes, destruction unlinks, and append_contexts walks it to extend a failure
 * message.
 */
#include <vesk/checks/context.hpp>

#include <utility>
#include <vector>

#include <vesk/checks/detail/context.hpp>

namespace vesk::checks::inline VESK_ABI {

namespace {
thread_local Context* t_innermost = nullptr;
}  // namespace

Context::Context(std::string note, SourceLocation where)
    : note_(std::move(note)), where_(where), outer_(t_innermost) {
  t_innermost = this;
}

Context::~Context() {
  // Scopes end innermost first; should one end out of turn, it leaves the others linked.
  if (t_innermost == this) {
    t_innermost = outer_;
    return;
  }
  // With A, B and C open and B ending first, C's outer_ moves from B to A; a note absent from this
  // thread's list changes nothing.
  for (Context* inner = t_innermost; inner != nullptr; inner = inner->outer_) {
    if (inner->outer_ == this) {
      inner->outer_ = outer_;
      return;
    }
  }
}

void detail::append_contexts(std::string& message) {
  // The links run inner to outer, so they are gathered here and read backwards.
  std::vector<const Context*> open;
  for (const Context* context = t_innermost; context != nullptr; context = context->outer_)
    open.push_back(context);
  for (auto at = open.rbegin(); at != open.rend(); ++at) {
    const Context& context = **at;
    message += '\n';
    message += context.where().file;
    message += ':' + std::to_string(context.where().line) + ':' +
               std::to_string(context.where().column) + ": note: " + context.note();
  }
}

}  // namespace vesk::checks::inline VESK_ABI
