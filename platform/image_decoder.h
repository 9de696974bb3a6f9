#pragma once
// Turns the bytes of an image file into RGBA pixels. Only PNG and ICO are
// accepted: those are the formats window icons come in, and refusing the
// rest keeps the toolkit's other, rarely exercised decoders away from bytes
// a page supplied.
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace nuvri::platform {

struct DecodedImage {
  std::vector<std::uint8_t> rgba;  // 8-bit RGBA, rows top to bottom, no padding
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The largest image, in pixels, that decoding accepts (8192 x 8192).
inline constexpr std::uint64_t kMaxDecodedPixels = 8192ull * 8192ull;

// Fails with a text for pages when the bytes are not a PNG or ICO file, are
// damaged, or describe an image larger than kMaxDecodedPixels.
std::expected<DecodedImage, std::string> decode_image(std::span<const std::uint8_t> bytes);

}  // namespace nuvri::platform
