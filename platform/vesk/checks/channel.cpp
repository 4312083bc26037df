/*
 * Carries check events as byte frames: an encoder writes one event, and a decoder takes complete
 * frames off the front of its buffer. A frame is a 64-bit length, then the kind, position and two
 * end offsets, then a body that depends on the kind. Fields have no tags, so writer and reader
 * must agree on their order and width. Numbers are in the machine's own byte order, so both ends
 * need the same layout.
 */
#include <vesk/checks/detail/channel.hpp>

#include <cstring>
#include <type_traits>

namespace vesk::checks::inline VESK_ABI::detail {

namespace {

template <typename T>
void put(std::string& out, T value) {
  static_assert(std::is_trivially_copyable_v<T>);
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  out.append(bytes, sizeof(T));
}

// The length goes first, so the text may hold any bytes, zeros included: `ok` takes 8 + 2 bytes.
void put_text(std::string& out, std::string_view text) {
  put<std::uint64_t>(out, text.size());
  out.append(text);
}

// Reads a frame's fields in order; any read past the frame's end fails it.
class Reader {
 public:
  explicit Reader(std::string_view frame) : rest_(frame) {}

  template <typename T>
  bool get(T& value) {
    // On a short frame nothing is consumed and `value` keeps what it had. The copy below also
    // avoids reading at an unaligned address.
    if (rest_.size() < sizeof(T)) return false;
    std::memcpy(&value, rest_.data(), sizeof(T));
    rest_.remove_prefix(sizeof(T));
    return true;
  }

  bool get_text(std::string& text) {
    std::uint64_t size = 0;
    // Compared at 64 bits before the casts below, so a huge length is refused, not cut down.
    if (!get(size) || rest_.size() < size) return false;
    text.assign(rest_.substr(0, static_cast<std::size_t>(size)));
    rest_.remove_prefix(static_cast<std::size_t>(size));
    return true;
  }

  bool done() const noexcept { return rest_.empty(); }

 private:
  std::string_view rest_;
};

// Expects `event.kind` to be set and the common fields to be consumed already. A false return may
// leave `event` partly filled, so the caller must drop it.
bool read_body(Reader& in, ChildEvent& event) {
  using Kind = ChildEvent::Kind;
  switch (event.kind) {
    case Kind::started:
    case Kind::done:
      return true;
    case Kind::error:
      return in.get_text(event.error);
    case Kind::running_long: {
      std::int64_t ms = 0;
      if (!in.get(ms)) return false;
      event.threshold = std::chrono::milliseconds(ms);
      return true;
    }
    case Kind::finished: {
      CheckReport& r = event.report;
      std::uint8_t status = 0;
      std::uint8_t fault = 0;
      if (!in.get(status) || !in.get(fault) || !in.get(r.seconds)) return false;
      // Checked before the casts, so no number past the named enumerators becomes a status or
      // fault. An enumerator added after either of these is refused until the bound moves too.
      if (status > static_cast<std::uint8_t>(Status::ignored) ||
          fault > static_cast<std::uint8_t>(Fault::time_limit)) {
        return false;
      }
      r.status = static_cast<Status>(status);
      r.fault = static_cast<Fault>(fault);
      return in.get_text(r.output) && in.get_text(r.note) && in.get_text(r.panic) &&
             in.get_text(r.message);
    }
  }
  return false;
}

}  // namespace

std::string encode(const ChildEvent& event) {
  // One buffer, sized once: the body's length goes in front when the body is written.
  std::string frame;
  const CheckReport& r = event.report;
  frame.reserve(128 + r.output.size() + r.note.size() + r.panic.size() + r.message.size() +
                event.error.size());
  // Holds the place of the length, which is filled in at the end.
  put<std::uint64_t>(frame, 0);
  put(frame, static_cast<std::uint8_t>(event.kind));
  put(frame, event.position);
  put(frame, event.ends.out);
  put(frame, event.ends.err);
  switch (event.kind) {
    case ChildEvent::Kind::running_long:
      put<std::int64_t>(frame, event.threshold.count());
      break;
    case ChildEvent::Kind::finished: {
      put(frame, static_cast<std::uint8_t>(r.status));
      put(frame, static_cast<std::uint8_t>(r.fault));
      put(frame, r.seconds);
      put_text(frame, r.output);
      put_text(frame, r.note);
      put_text(frame, r.panic);
      put_text(frame, r.message);
      break;
    }
    case ChildEvent::Kind::error:
      put_text(frame, event.error);
      break;
    case ChildEvent::Kind::started:
    case ChildEvent::Kind::done:
      break;
  }
  // The length leaves out its own 8 bytes; the decoder adds them back when it steps over the
  // frame.
  const std::uint64_t size = frame.size() - sizeof(std::uint64_t);
  std::memcpy(frame.data(), &size, sizeof size);
  return frame;
}

// Gives one event per call, so call it until it returns nothing. Nothing means either that the
// next frame is incomplete, which more bytes can cure, or that a frame was malformed, which stops
// decoding for good.
std::optional<ChildEvent> EventDecoder::next() {
  if (broken_) return std::nullopt;
  const std::string_view rest = std::string_view(buffer_).substr(at_);
  std::uint64_t size = 0;
  if (rest.size() < sizeof size) return std::nullopt;
  std::memcpy(&size, rest.data(), sizeof size);
  // Subtracting on the left, after the check above, cannot wrap, while adding 8 to a length near
  // the 64-bit limit would.
  if (rest.size() - sizeof size < size) return std::nullopt;

  Reader in(rest.substr(sizeof size, static_cast<std::size_t>(size)));
  ChildEvent event;
  std::uint8_t kind = 0;
  bool read = in.get(kind) && kind >= static_cast<std::uint8_t>(ChildEvent::Kind::started) &&
              kind <= static_cast<std::uint8_t>(ChildEvent::Kind::error);
  if (read) {
    event.kind = static_cast<ChildEvent::Kind>(kind);
    // Bytes left over after the body make the frame as bad as missing ones.
    read = in.get(event.position) && in.get(event.ends.out) && in.get(event.ends.err) &&
           read_body(in, event) && in.done();
  }
  if (!read) {
    broken_ = true;
    return std::nullopt;
  }
  // The event owns its texts by now, so the buffer may be cleared. With two 40-byte frames
  // waiting, `at_` goes to 40, then 80, then back to 0.
  at_ += sizeof size + static_cast<std::size_t>(size);
  // Keep the buffer from growing with everything ever read.
  if (at_ == buffer_.size()) {
    buffer_.clear();
    at_ = 0;
  }
  return event;
}

}  // namespace vesk::checks::inline VESK_ABI::detail
