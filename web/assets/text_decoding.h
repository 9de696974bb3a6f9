#pragma once
// Decoding of text that arrives from pages: percent-escapes and bytes that
// need not be UTF-8.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace nuvri {

// "%XX" escapes decoded; a "%" that does not start two hex digits is kept.
std::string percent_decode(std::string_view text);

// Well-formed UTF-8 passes through; each maximal ill-formed subpart becomes
// one U+FFFD, the way browsers decode.
std::string utf8_lossy(std::span<const std::uint8_t> bytes);
std::string utf8_lossy(std::string_view text);

}  // namespace nuvri
