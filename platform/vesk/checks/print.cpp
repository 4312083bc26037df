/*
 * Formats single values for failure messages, each function appending to a string the caller owns
 * and keeping what it already holds. The header's templates pick one of these functions by type,
 * so the formatting itself is compiled once, here. Numbers and addresses go through
 * `std::to_chars`, which ignores the locale; types with just an `operator<<` reach the same string
 * through a small stream buffer.
 */
#include <vesk/checks/print.hpp>

#include <charconv>
#include <cstdint>
#include <streambuf>
#include <system_error>

#include <vesk/text/escape.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

namespace {

// Shortest text that reads back as the same value.
template <class Number>
void append_chars(std::string& out, Number value) {
  char buffer[128];
  const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // `to_chars` writes no NUL, so the end of the text comes from `result.ptr`. On an error nothing
  // is appended.
  if (result.ec == std::errc()) out.append(buffer, result.ptr);
}

// Appends what a stream writes to a string.
class AppendBuf final : public std::streambuf {
 public:
  explicit AppendBuf(std::string& out) : out_(out) {}

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) out_ += traits_type::to_char_type(c);
    // Returning end-of-file would tell the stream that the write failed; `not_eof` avoids that
    // even when `c` is end-of-file itself.
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    out_.append(s, static_cast<std::size_t>(n));
    return n;
  }

 private:
  std::string& out_;
};

}  // namespace

void print_text(std::string& out, std::string_view text) {
  text::append_quoted(out, text);
}

void print_char(std::string& out, char c) {
  out += '\'';
  if (c == '"') {
    out += '"';
  } else if (c == '\'') {
    out += "\\'";
  } else {
    // The escape of a one-character text, without its double quotes.
    const std::string quoted = text::quoted(std::string_view(&c, 1));
    // For `a` the quoted text is `"a"`, three characters, of which the middle one is kept.
    out.append(quoted, 1, quoted.size() - 2);
  }
  out += '\'';
}

void print_number(std::string& out, long long value) {
  append_chars(out, value);
}
void print_number(std::string& out, unsigned long long value) {
  append_chars(out, value);
}
void print_number(std::string& out, float value) {
  append_chars(out, value);
}
void print_number(std::string& out, double value) {
  append_chars(out, value);
}
void print_number(std::string& out, long double value) {
  append_chars(out, value);
}

void print_pointer(std::string& out, const volatile void* pointer) {
  if (pointer == nullptr) {
    out += "nullptr";
    return;
  }
  out += "0x";
  char buffer[32];
  const auto address = reinterpret_cast<std::uintptr_t>(pointer);
  const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, address, 16);
  // No error check is needed: a 64-bit address takes at most 16 hexadecimal digits, and the buffer
  // holds 32.
  out.append(buffer, result.ptr);
}

void print_streamed(std::string& out, void (*write)(std::ostream&, const void*),
                    const void* value) {
  AppendBuf buffer(out);
  std::ostream stream(&buffer);
  write(stream, value);
}

}  // namespace vesk::checks::inline VESK_ABI::detail
