#include <vesk/checks/capture.hpp>

#include <iostream>

#include <vesk/checks/detail/capture.hpp>

namespace vesk::checks::inline VESK_ABI {

namespace {

thread_local detail::OutputScope* t_scope = nullptr;
thread_local std::streambuf* t_standard = nullptr;

// Swaps the buffer of `stream` without touching its state (rdbuf() alone would clear it).
void swap_buffer(std::ostream& stream, std::streambuf* buffer) {
  const std::ios_base::iostate state = stream.rdstate();
  stream.rdbuf(buffer);
  stream.clear(state);
}

}  // namespace

std::ostream& output() noexcept {
  return t_scope != nullptr ? t_scope->stream() : std::cout;
}

namespace detail {

OutputScope::OutputScope(std::streambuf& buffer, std::streambuf* standard) noexcept
    : buffer_(buffer), previous_(t_scope), previous_standard_(t_standard) {
  t_scope = this;
  t_standard = standard;
}

OutputScope::~OutputScope() {
  t_scope = previous_;
  t_standard = previous_standard_;
}

std::ostream& OutputScope::stream() noexcept {
  if (!stream_) stream_.emplace(&buffer_);
  return *stream_;
}

void release_thread_capture() noexcept {
  t_scope = nullptr;
  t_standard = nullptr;
}

std::streambuf* DispatchBuf::target() const noexcept {
  return t_standard != nullptr ? t_standard : original_;
}

DispatchBuf::int_type DispatchBuf::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  std::streambuf* to = target();
  return to != nullptr ? to->sputc(traits_type::to_char_type(c)) : traits_type::eof();
}

std::streamsize DispatchBuf::xsputn(const char* s, std::streamsize n) {
  std::streambuf* to = target();
  return to != nullptr ? to->sputn(s, n) : 0;
}

int DispatchBuf::sync() {
  std::streambuf* to = target();
  return to != nullptr ? to->pubsync() : 0;
}

namespace {

void restore(std::ostream& stream, std::ios_base::fmtflags flags) {
  constexpr std::ios_base::iostate kGood = std::ios_base::goodbit;
  // The error state first: setting `exceptions` while it holds an error would throw.
  if (stream.rdstate() != kGood) stream.clear();
  if (stream.exceptions() != kGood) stream.exceptions(kGood);
  if (stream.flags() != flags) stream.flags(flags);
  if (stream.fill() != ' ') stream.fill(' ');
  if (stream.precision() != 6) stream.precision(6);
  if (stream.width() != 0) stream.width(0);
}

}  // namespace

void restore_standard_streams() noexcept {
  constexpr std::ios_base::fmtflags kDefault = std::ios_base::skipws | std::ios_base::dec;
  try {
    restore(std::cout, kDefault);
    // Standard error starts unit-buffered.
    restore(std::cerr, kDefault | std::ios_base::unitbuf);
    restore(std::clog, kDefault);
  } catch (...) {
    // Nothing above throws once the error state is clear.
  }
}

void prepare_standard_streams() noexcept {
  // The fill character is made on first use, even by a read.
  std::cout.fill();
  std::cerr.fill();
  std::clog.fill();
}

StandardCapture::StandardCapture()
    : cout_(std::cout.rdbuf()), cerr_(std::cerr.rdbuf()), clog_(std::clog.rdbuf()) {
  // What was written before the run goes out before anything the run writes.
  std::cout.flush();
  std::clog.flush();
  swap_buffer(std::cout, &cout_);
  swap_buffer(std::cerr, &cerr_);
  swap_buffer(std::clog, &clog_);
}

StandardCapture::~StandardCapture() {
  swap_buffer(std::cout, cout_.original());
  swap_buffer(std::cerr, cerr_.original());
  swap_buffer(std::clog, clog_.original());
}

}  // namespace detail

}  // namespace vesk::checks::inline VESK_ABI
