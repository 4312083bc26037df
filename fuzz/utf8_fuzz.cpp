// libFuzzer target for UTF-8 decoding and the quoted form of texts: the input is any bytes.
//   - `decode_one` at every position agrees with a decoder written from the definition of
//     UTF-8 (bit patterns, then the shortest form, the surrogates and U+10FFFF ruled out), and
//     gives length 1 for a byte that begins no well-formed sequence;
//   - `is_valid_utf8` and `lossy` agree with that decoder; `lossy` is always valid UTF-8;
//   - `quoted` is valid UTF-8 with no raw control character, each raw character printable and
//     each escape in its documented form, and decoding its escapes gives the input back;
//     `append_quoted` appends exactly that;
//   - `needs_escaping` is true exactly for a byte that begins no sequence or a control,
//     bidirectional control or line or paragraph separator; `shown_word` and `shown_bare` give
//     the input as it is when it needs none (in single quotes, or bare unless it begins with a
//     double quote), else its quoted form.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <vesk/text/escape.hpp>
#include <vesk/text/shown.hpp>
#include <vesk/text/utf8.hpp>
#include "fuzz_support.hpp"

namespace {

using vesk::fuzz::require;
using vesk::fuzz::violated;

struct Step {
  bool valid = false;
  std::size_t length = 1;
  char32_t code_point = 0;
};

/// The definition: a lead byte's high bits give the length, continuation bytes are 10xxxxxx,
/// and the value must need that many bytes and be a Unicode scalar value.
Step reference_decode(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  const std::size_t length = lead < 0x80             ? 1
                             : (lead & 0xE0) == 0xC0 ? 2
                             : (lead & 0xF0) == 0xE0 ? 3
                             : (lead & 0xF8) == 0xF0 ? 4
                                                     : 0;
  if (length == 0 || bytes.size() < length) return {};
  if (length == 1) return {true, 1, lead};
  char32_t code_point = lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(bytes[i]);
    if ((next & 0xC0) != 0x80) return {};
    code_point = (code_point << 6) | (next & 0x3Fu);
  }
  constexpr char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code_point < shortest[length] || code_point > 0x10FFFF ||
      (code_point >= 0xD800 && code_point <= 0xDFFF))
    return {};
  return {true, length, code_point};
}

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;  // upper case is not the documented form
}

/// The inverse of the quoted form, strict about it: the bytes `quoted` stands for. `input` is
/// what was quoted; each `\xhh` must stand where the input has a byte that begins no
/// well-formed sequence.
std::string unquote(std::string_view quoted, std::string_view input) {
  require(quoted.size() >= 2 && quoted.front() == '"' && quoted.back() == '"',
          "the quoted form is in double quotes", quoted);
  const std::string_view body = quoted.substr(1, quoted.size() - 2);
  std::string out;
  std::size_t i = 0;
  while (i < body.size()) {
    const auto c = static_cast<unsigned char>(body[i]);
    if (c != '\\') {
      require(c != '"', "a double quote inside is escaped", quoted);
      require(c >= 0x20 && c != 0x7F, "no control character stands raw", quoted);
      if (c < 0x80) {
        out += body[i++];
        continue;
      }
      const Step step = reference_decode(body.substr(i));
      require(step.valid, "raw bytes are well-formed UTF-8", quoted);
      require(vesk::text::is_printable(step.code_point), "a raw character is printable", quoted);
      out.append(body.substr(i, step.length));
      i += step.length;
      continue;
    }
    require(i + 1 < body.size(), "an escape is complete", quoted);
    const char kind = body[i + 1];
    switch (kind) {
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case '0':
        out += '\0';
        break;
      case '\\':
      case '"':
        out += kind;
        break;
      case 'x': {
        require(i + 3 < body.size() && hex_digit(body[i + 2]) >= 0 && hex_digit(body[i + 3]) >= 0,
                "\\x has two lower-case hex digits", quoted);
        const auto byte = static_cast<char>(hex_digit(body[i + 2]) * 16 + hex_digit(body[i + 3]));
        require(static_cast<unsigned char>(byte) >= 0x80, "\\x is only for non-ASCII bytes",
                quoted);
        require(
            out.size() < input.size() && !vesk::text::decode_one(input.substr(out.size())).valid,
            "\\x stands only for a byte that begins no well-formed sequence", quoted);
        out += byte;
        i += 4;
        continue;
      }
      case 'u': {
        require(i + 2 < body.size() && body[i + 2] == '{', "\\u is followed by a brace", quoted);
        std::size_t j = i + 3;
        char32_t cp = 0;
        while (j < body.size() && body[j] != '}') {
          const int digit = hex_digit(body[j]);
          require(digit >= 0 && j - (i + 3) < 6, "\\u{} holds up to six lower-case hex digits",
                  quoted);
          require(j > i + 3 || digit != 0, "\\u{} has no leading zero", quoted);
          cp = cp * 16 + static_cast<char32_t>(digit);
          ++j;
        }
        require(j < body.size() && j > i + 3, "\\u{} is closed and not empty", quoted);
        require(cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF), "\\u{} holds a scalar value",
                quoted);
        require(!vesk::text::is_printable(cp), "\\u{} is only for non-printable characters",
                quoted);
        require(cp != '\n' && cp != '\r' && cp != '\t' && cp != 0,
                "characters with a short escape use it", quoted);
        append_utf8(out, cp);
        i = j + 1;
        continue;
      }
      default:
        violated("only the documented escapes occur", quoted);
    }
    i += 2;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  bool valid = true;
  std::string lossy;
  for (std::size_t i = 0; i < input.size(); ++i) {
    const vesk::text::Decoded got = vesk::text::decode_one(input.substr(i));
    const Step want = reference_decode(input.substr(i));
    require(got.valid == want.valid, "decode_one tells well-formed sequences apart",
            vesk::text::quoted(input.substr(i, 4)));
    if (want.valid)
      require(got.length == want.length && got.code_point == want.code_point,
              "decode_one reads the code point and its length",
              vesk::text::quoted(input.substr(i, 4)));
    else
      require(got.length == 1, "decode_one gives length 1 for a bad byte",
              vesk::text::quoted(input.substr(i, 4)));
  }
  for (std::size_t i = 0; i < input.size();) {
    const Step step = reference_decode(input.substr(i));
    valid = valid && step.valid;
    lossy += step.valid ? std::string(input.substr(i, step.length)) : "\xEF\xBF\xBD";
    i += step.length;
  }
  require(vesk::text::is_valid_utf8(input) == valid, "is_valid_utf8 agrees with the definition");
  const std::string got_lossy = vesk::text::lossy(input);
  require(got_lossy == lossy, "lossy replaces exactly each byte that begins no sequence",
          vesk::text::quoted(got_lossy));
  require(vesk::text::is_valid_utf8(got_lossy), "lossy gives valid UTF-8");

  const std::string quoted = vesk::text::quoted(input);
  require(vesk::text::is_valid_utf8(quoted), "the quoted form is valid UTF-8", quoted);
  require(unquote(quoted, input) == input, "the quoted form decodes back to the input", quoted);
  std::string appended = "prefix";
  vesk::text::append_quoted(appended, input);
  require(appended == "prefix" + quoted, "append_quoted appends the quoted form", appended);

  bool disruptive = false;
  for (std::size_t i = 0; i < input.size();) {
    const Step step = reference_decode(input.substr(i));
    const char32_t c = step.code_point;
    disruptive = disruptive || !step.valid || c < 0x20 || (c >= 0x7F && c <= 0x9F) ||
                 c == 0x61C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
                 (c >= 0x2066 && c <= 0x2069) || c == 0x2028 || c == 0x2029;
    i += step.length;
  }
  require(vesk::text::needs_escaping(input) == disruptive,
          "needs_escaping is true exactly for what may not be shown raw", quoted);
  const std::string as_is = "'" + std::string(input) + "'";
  require(vesk::text::shown_word(input) == (disruptive ? quoted : as_is),
          "shown_word gives the word as it is or its quoted form", quoted);
  const bool bare_escaped = disruptive || input.starts_with('"');
  require(vesk::text::shown_bare(input) == (bare_escaped ? quoted : std::string(input)),
          "shown_bare gives the name as it is or its quoted form", quoted);
  return 0;
}
