// Decoding with ImageIO and Core Graphics, which are safe on any thread: the
// decoder runs on the caller's thread and never waits on the main thread or
// touches AppKit, so a busy or blocked main thread cannot hold it up.
#import <Foundation/Foundation.h>
#import <ImageIO/ImageIO.h>

#include <memory>
#include <type_traits>

#include "platform/common/image_format.h"
#include "platform/image_decoder.h"

namespace nuvri::platform {
namespace {

// Core Foundation objects are not ARC's: each is released by its holder.
struct CFReleaser {
  void operator()(CFTypeRef object) const {
    if (object != nullptr) CFRelease(object);
  }
};
template <typename T>
using CFPtr = std::unique_ptr<std::remove_pointer_t<T>, CFReleaser>;

CFStringRef type_identifier(ImageFormat format) {
  // ImageIO is told the type, so it never guesses another decoder.
  return format == ImageFormat::png ? CFSTR("public.png") : CFSTR("com.microsoft.ico");
}

std::uint64_t dimension(CFDictionaryRef properties, CFStringRef key) {
  const auto number = static_cast<CFNumberRef>(CFDictionaryGetValue(properties, key));
  long long value = 0;
  if (number == nullptr || !CFNumberGetValue(number, kCFNumberLongLongType, &value) || value < 0) return 0;
  return static_cast<std::uint64_t>(value);
}

// The largest image in the file: an ICO holds several sizes.
std::optional<std::size_t> largest_image(CGImageSourceRef source, std::string& size_error) {
  const std::size_t count = CGImageSourceGetCount(source);
  std::optional<std::size_t> best;
  std::uint64_t best_pixels = 0;
  for (std::size_t index = 0; index < count; ++index) {
    // The header only: no pixel is decoded to read the size.
    CFPtr<CFDictionaryRef> properties{CGImageSourceCopyPropertiesAtIndex(source, index, nullptr)};
    if (!properties) continue;
    const std::uint64_t width = dimension(properties.get(), kCGImagePropertyPixelWidth);
    const std::uint64_t height = dimension(properties.get(), kCGImagePropertyPixelHeight);
    if (auto too_large = image_size_error(width, height)) {
      size_error = *too_large;
      return std::nullopt;
    }
    if (!best || width * height > best_pixels) {
      best = index;
      best_pixels = width * height;
    }
  }
  return best;
}

}  // namespace

std::expected<DecodedImage, std::string> decode_image(std::span<const std::uint8_t> bytes) {
  const auto format = sniff_image_format(bytes);
  if (!format) return std::unexpected(std::string(kUnsupportedImageMessage));
  const std::string failed = "the " + std::string(image_format_name(*format)) + " image could not be decoded";

  @autoreleasepool {
    CFPtr<CFDataRef> data{CFDataCreate(nullptr, bytes.data(), static_cast<CFIndex>(bytes.size()))};
    const void* keys[] = {kCGImageSourceTypeIdentifierHint};
    const void* values[] = {type_identifier(*format)};
    CFPtr<CFDictionaryRef> hint{CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks,
                                                   &kCFTypeDictionaryValueCallBacks)};
    CFPtr<CGImageSourceRef> source{data ? CGImageSourceCreateWithData(data.get(), hint.get()) : nullptr};
    if (!source || CGImageSourceGetStatus(source.get()) != kCGImageStatusComplete) return std::unexpected(failed);

    std::string size_error;
    const auto index = largest_image(source.get(), size_error);
    if (!size_error.empty()) return std::unexpected(size_error);
    if (!index) return std::unexpected(failed);
    CFPtr<CGImageRef> image{CGImageSourceCreateImageAtIndex(source.get(), *index, nullptr)};
    if (!image) return std::unexpected(failed);

    const std::size_t width = CGImageGetWidth(image.get());
    const std::size_t height = CGImageGetHeight(image.get());
    if (auto too_large = image_size_error(width, height)) return std::unexpected(*too_large);
    DecodedImage decoded;
    decoded.width = static_cast<std::uint32_t>(width);
    decoded.height = static_cast<std::uint32_t>(height);
    decoded.rgba.resize(width * height * 4);
    // Drawn into 8-bit RGBA rows. Core Graphics only draws premultiplied
    // alpha, so the colour is divided back out afterwards.
    CFPtr<CGColorSpaceRef> space{CGColorSpaceCreateWithName(kCGColorSpaceSRGB)};
    CFPtr<CGContextRef> context{CGBitmapContextCreate(decoded.rgba.data(), width, height, 8, width * 4, space.get(),
                                                      static_cast<CGBitmapInfo>(kCGImageAlphaPremultipliedLast) | kCGBitmapByteOrder32Big)};
    if (!context) return std::unexpected(failed);
    CGContextSetBlendMode(context.get(), kCGBlendModeCopy);
    CGContextDrawImage(context.get(), CGRectMake(0, 0, static_cast<CGFloat>(width), static_cast<CGFloat>(height)),
                       image.get());
    unpremultiply_rgba(decoded.rgba);
    return decoded;
  }
}

}  // namespace nuvri::platform
