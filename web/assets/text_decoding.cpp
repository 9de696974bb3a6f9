/*
 * Turns untrusted text into well-formed UTF-8 in two steps. Percent-decoding yields raw bytes that
 * may be ill-formed, and utf8_lossy repairs them. The order matters: "%E2%82%AC" becomes one
 * character only once all three escapes are bytes.
 */
#include "web/assets/text_decoding.h"

namespace nuvri {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// One pass, and output is not scanned again: "%2541" becomes "%41", not "A".
std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = hex_value(text[i + 1]);
      const int low = hex_value(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string utf8_lossy(std::span<const std::uint8_t> bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::uint8_t lead = bytes[i];
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      ++i;
      continue;
    }
    // Length 0 marks a byte that cannot start a sequence: 80 to C1 or F5 to FF. Only the second
    // byte has a narrowed range; later ones take 80 to BF.
    std::size_t length = 0;
    std::uint8_t second_low = 0x80;
    std::uint8_t second_high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) second_low = 0xA0;   // overlong
      if (lead == 0xED) second_high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) second_low = 0x90;   // overlong
      if (lead == 0xF4) second_high = 0x8F;  // above U+10FFFF
    }
    // Counts the bytes accepted so far, the lead included.
    std::size_t valid = length == 0 ? 0 : 1;
    while (valid > 0 && valid < length && i + valid < bytes.size()) {
      const std::uint8_t b = bytes[i + valid];
      const std::uint8_t low = valid == 1 ? second_low : std::uint8_t{0x80};
      const std::uint8_t high = valid == 1 ? second_high : std::uint8_t{0xBF};
      if (b < low || b > high) break;
      ++valid;
    }
    if (length != 0 && valid == length) {
      out.append(reinterpret_cast<const char*>(bytes.data() + i), length);
      i += length;
    } else {
      out += kReplacementCharacter;
      // Skips just the accepted prefix, at least one byte, so the offending byte is examined
      // afresh. E2 82 41 gives one U+FFFD and then "A"; E0 80 gives two U+FFFD.
      i += valid == 0 ? 1 : valid;
    }
  }
  return out;
}

std::string utf8_lossy(std::string_view text) {
  return utf8_lossy(std::span{reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

}  // namespace nuvri
