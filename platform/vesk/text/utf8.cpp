#include <vesk/text/utf8.hpp>

#include <cstdint>
#include <cstring>

namespace vesk::text::inline VESK_ABI {

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// Length of the leading run of ASCII bytes in `bytes`, eight at a time where possible.
std::size_t ascii_prefix(std::string_view bytes) noexcept {
  std::size_t i = 0;
  while (bytes.size() - i >= sizeof(std::uint64_t)) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + i, sizeof word);
    if ((word & kHighBits) != 0) break;
    i += sizeof word;
  }
  while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
  return i;
}

constexpr bool is_continuation(unsigned char byte) noexcept {
  return (byte & 0xC0) == 0x80;
}

}  // namespace

Decoded decode_one(std::string_view bytes) noexcept {
  const Decoded bad{};
  if (bytes.empty()) return bad;

  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return {lead, 1, true};

  // The range allowed for the second byte is what rules out overlong forms, surrogates and
  // values above U+10FFFF; later bytes are plain continuation bytes.
  std::size_t length = 0;
  char32_t code_point = 0;
  unsigned char second_min = 0x80;
  unsigned char second_max = 0xBF;
  if (lead < 0xC2) {
    return bad;  // a continuation byte, or a lead that only starts overlong forms
  } else if (lead < 0xE0) {
    length = 2;
    code_point = lead & 0x1Fu;
  } else if (lead < 0xF0) {
    length = 3;
    code_point = lead & 0x0Fu;
    if (lead == 0xE0) second_min = 0xA0;
    if (lead == 0xED) second_max = 0x9F;
  } else if (lead < 0xF5) {
    length = 4;
    code_point = lead & 0x07u;
    if (lead == 0xF0) second_min = 0x90;
    if (lead == 0xF4) second_max = 0x8F;
  } else {
    return bad;
  }
  if (bytes.size() < length) return bad;

  const auto second = static_cast<unsigned char>(bytes[1]);
  if (second < second_min || second > second_max) return bad;
  code_point = (code_point << 6) | (second & 0x3Fu);
  for (std::size_t i = 2; i < length; ++i) {
    const auto next = static_cast<unsigned char>(bytes[i]);
    if (!is_continuation(next)) return bad;
    code_point = (code_point << 6) | (next & 0x3Fu);
  }
  return {code_point, length, true};
}

bool is_valid_utf8(std::string_view bytes) noexcept {
  std::size_t i = 0;
  while (i < bytes.size()) {
    i += ascii_prefix(bytes.substr(i));
    if (i == bytes.size()) break;
    const Decoded step = decode_one(bytes.substr(i));
    if (!step.valid) return false;
    i += step.length;
  }
  return true;
}

std::string lossy(std::string_view bytes) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::size_t ascii = ascii_prefix(bytes.substr(i));
    out.append(bytes.substr(i, ascii));
    i += ascii;
    if (i == bytes.size()) break;
    const Decoded step = decode_one(bytes.substr(i));
    if (step.valid) {
      out.append(bytes.substr(i, step.length));
    } else {
      out.append(kReplacement);
    }
    i += step.length;
  }
  return out;
}

}  // namespace vesk::text::inline VESK_ABI
