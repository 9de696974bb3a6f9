/*
 * Does the byte and number work around image decoding: tells the format from the leading bytes,
 * refuses sizes over the pixel limit, and divides alpha back out of drawn pixels. The functions
 * share no state.
 */
#include "platform/common/image_format.h"

#include <algorithm>
#include <array>

#include "platform/image_decoder.h"

namespace nuvri::platform {
namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::array<std::uint8_t, 4> kIcoSignature{0x00, 0x00, 0x01, 0x00};

bool starts_with(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> prefix) {
  // The length test comes first because std::equal reads as many bytes as the prefix has.
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

}  // namespace

std::optional<ImageFormat> sniff_image_format(std::span<const std::uint8_t> bytes) {
  if (starts_with(bytes, kPngSignature)) return ImageFormat::png;
  if (starts_with(bytes, kIcoSignature)) return ImageFormat::ico;
  return std::nullopt;
}

std::string_view image_format_name(ImageFormat format) { return format == ImageFormat::png ? "PNG" : "ICO"; }

std::optional<std::string> image_size_error(std::uint64_t width, std::uint64_t height) {
  // Divided rather than multiplied: two large sides would overflow.
  const bool fits = width == 0 || height <= kMaxDecodedPixels / width;
  // Rounding down keeps this exact: with a limit of 10 and width 3, 10 / 3 is 3, so height 3
  // passes and 4 does not.
  if (fits) return std::nullopt;
  return "the image is too large to decode: " + std::to_string(width) + " x " + std::to_string(height) +
         " pixels is more than " + std::to_string(kMaxDecodedPixels);
}

void unpremultiply_rgba(std::span<std::uint8_t> rgba) {
  // Stops before an incomplete last pixel.
  for (std::size_t at = 0; at + 3 < rgba.size(); at += 4) {
    const unsigned alpha = rgba[at + 3];
    // Nothing to divide out of an opaque pixel, nothing left of a clear one.
    if (alpha == 0 || alpha == 255) continue;
    for (std::size_t channel = at; channel < at + 3; ++channel) {
      // Adding half of alpha rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128. A
      // channel above its alpha would exceed 255, hence the cap.
      const unsigned value = (rgba[channel] * 255u + alpha / 2) / alpha;
      rgba[channel] = static_cast<std::uint8_t>(value > 255 ? 255 : value);
    }
  }
}

}  // namespace nuvri::platform
