#pragma once
// What every image decoder decides before the toolkit sees the bytes: which
// of the two accepted formats they are in, by signature, and whether the
// size the header announces is within the limit. The texts are the ones
// pages get.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace nuvri::platform {

enum class ImageFormat { png, ico };

// By the file's signature; nothing for any other format.
std::optional<ImageFormat> sniff_image_format(std::span<const std::uint8_t> bytes);

std::string_view image_format_name(ImageFormat format);  // "PNG", "ICO"

inline constexpr std::string_view kUnsupportedImageMessage =
    "unsupported image format: only PNG and ICO images can be decoded";

// The error for an image of this size, or nothing when it may be decoded.
std::optional<std::string> image_size_error(std::uint64_t width, std::uint64_t height);

// Turns 8-bit RGBA pixels with premultiplied alpha (as drawing APIs give
// them) into straight alpha, in place, rounding to the nearest value.
void unpremultiply_rgba(std::span<std::uint8_t> rgba);

}  // namespace nuvri::platform
