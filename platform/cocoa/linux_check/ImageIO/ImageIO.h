// Linux-only: read by scripts/check-macos in place of Apple's ImageIO (and
// the parts of Core Foundation and Core Graphics it brings in), which
// GNUstep does not have. Declares only what the image decoder uses, as
// Apple documents it; the real headers come with the macOS SDK.
#pragma once

#if defined(__APPLE__)
#error "linux_check/ is for the Linux syntax check only; a macOS build uses the SDK's own headers"
#endif

#include <cstddef>
#include <cstdint>

extern "C" {

// ---- Core Foundation
typedef const void* CFTypeRef;
// Signed, unlike std::size_t, so a container's size needs a conversion before it is passed as a
// length or count.
typedef long CFIndex;
typedef unsigned char Boolean;
// The reference types point to structs that are never defined, so mixing up two of them is a
// compile error, yet each converts to CFTypeRef and can go to CFRelease without a cast.
typedef const struct __CFAllocator* CFAllocatorRef;
typedef const struct __CFData* CFDataRef;
typedef const struct __CFString* CFStringRef;
typedef const struct __CFNumber* CFNumberRef;
typedef const struct __CFDictionary* CFDictionaryRef;
// The callbacks are plain data pointers here, which is enough for passing the address of the
// constants below; a function could not be stored in them without a cast.
typedef struct {
  CFIndex version;
  const void* retain;
  const void* release;
  const void* copyDescription;
  const void* equal;
  const void* hash;
} CFDictionaryKeyCallBacks;
typedef struct {
  CFIndex version;
  const void* retain;
  const void* release;
  const void* copyDescription;
  const void* equal;
} CFDictionaryValueCallBacks;
typedef CFIndex CFNumberType;
// With this type, CFNumberGetValue writes a long long, so its value argument must point to one.
enum { kCFNumberLongLongType = 11 };

// Balances each reference obtained from a function with Create or Copy in its name, and must not
// be given null. It is the only release function declared here, so images, contexts and color
// spaces go through it too.
void CFRelease(CFTypeRef object);
// Copies the bytes, so the caller's buffer may go away afterwards.
CFDataRef CFDataCreate(CFAllocatorRef allocator, const std::uint8_t* bytes, CFIndex length);
// keys and values are parallel arrays of count elements. With the two kCFType callback sets the
// dictionary retains what it holds, so the caller still releases its own references.
CFDictionaryRef CFDictionaryCreate(CFAllocatorRef allocator, const void** keys, const void** values, CFIndex count,
                                   const CFDictionaryKeyCallBacks* keyCallBacks,
                                   const CFDictionaryValueCallBacks* valueCallBacks);
// The result is borrowed from the dictionary: it is not to be released and must not be used after
// the dictionary is gone. A missing key gives null.
const void* CFDictionaryGetValue(CFDictionaryRef dictionary, const void* key);
Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* value);
extern const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks;
extern const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks;
CFStringRef __CFStringMakeConstantString(const char* text);
// The empty literals on both sides make anything but a string literal fail to compile.
#define CFSTR(text) __CFStringMakeConstantString("" text "")

// ---- Core Graphics
typedef double CGFloat;
struct CGPoint {
  CGFloat x;
  CGFloat y;
};
struct CGSize {
  CGFloat width;
  CGFloat height;
};
struct CGRect {
  CGPoint origin;
  CGSize size;
};
CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat width, CGFloat height);
typedef struct CGImage* CGImageRef;
typedef struct CGColorSpace* CGColorSpaceRef;
typedef struct CGContext* CGContextRef;
enum CGImageAlphaInfo : std::uint32_t { kCGImageAlphaPremultipliedLast = 1 };
typedef std::uint32_t CGBitmapInfo;
// Combined with the alpha setting by bitwise or into one bitmapInfo: 16384 | 1 is 16385. At 8 bits
// per component in an RGB space this puts the bytes in memory as R, G, B, A, with the colors
// already multiplied by alpha.
enum : CGBitmapInfo { kCGBitmapByteOrder32Big = 4 << 12 };
// Copy replaces the destination pixels instead of blending over them, so what the buffer held
// before does not show through transparent parts.
enum CGBlendMode : std::int32_t { kCGBlendModeCopy = 17 };
extern const CFStringRef kCGColorSpaceSRGB;
std::size_t CGImageGetWidth(CGImageRef image);
std::size_t CGImageGetHeight(CGImageRef image);
CGColorSpaceRef CGColorSpaceCreateWithName(CFStringRef name);
// When data is given, the caller keeps owning it, and it must outlive the context and hold
// bytesPerRow * height bytes: 16 by 16 pixels of four 8-bit components need rows of 64 bytes, 1024
// in all. An unsupported combination gives null.
CGContextRef CGBitmapContextCreate(void* data, std::size_t width, std::size_t height, std::size_t bitsPerComponent,
                                   std::size_t bytesPerRow, CGColorSpaceRef space, std::uint32_t bitmapInfo);
void CGContextSetBlendMode(CGContextRef context, CGBlendMode mode);
void CGContextDrawImage(CGContextRef context, CGRect rect, CGImageRef image);

// ---- ImageIO
typedef struct CGImageSource* CGImageSourceRef;
typedef std::int32_t CGImageSourceStatus;
enum { kCGImageStatusComplete = 0 };
extern const CFStringRef kCGImageSourceTypeIdentifierHint;
extern const CFStringRef kCGImagePropertyPixelWidth;
extern const CFStringRef kCGImagePropertyPixelHeight;
CGImageSourceRef CGImageSourceCreateWithData(CFDataRef data, CFDictionaryRef options);
// A source can exist for truncated data, so its existence alone does not show that the image is
// whole; the status does.
CGImageSourceStatus CGImageSourceGetStatus(CGImageSourceRef source);
std::size_t CGImageSourceGetCount(CGImageSourceRef source);
// Gives the pixel width and height without decoding the image, so a size can be checked before
// memory is spent on the pixels.
CFDictionaryRef CGImageSourceCopyPropertiesAtIndex(CGImageSourceRef source, std::size_t index, CFDictionaryRef options);
CGImageRef CGImageSourceCreateImageAtIndex(CGImageSourceRef source, std::size_t index, CFDictionaryRef options);

}  // extern "C"
