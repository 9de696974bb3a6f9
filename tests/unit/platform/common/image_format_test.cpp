#include "platform/common/image_format.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/image_decoder.h"

namespace nuvri::platform {
namespace {

TEST(ImageFormatTest, OnlyPngAndIcoSignaturesAreAccepted) {
  const std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0};
  const std::vector<std::uint8_t> ico{0, 0, 1, 0, 1, 0};
  const std::vector<std::uint8_t> cursor{0, 0, 2, 0, 1, 0};  // ICO's sibling, the cursor file
  const std::vector<std::uint8_t> gif{'G', 'I', 'F', '8', '9', 'a'};
  const std::vector<std::uint8_t> short_png{0x89, 'P', 'N', 'G'};
  EXPECT_EQ(sniff_image_format(png), ImageFormat::png);
  EXPECT_EQ(sniff_image_format(ico), ImageFormat::ico);
  EXPECT_FALSE(sniff_image_format(cursor));
  EXPECT_FALSE(sniff_image_format(gif));
  EXPECT_FALSE(sniff_image_format(short_png));
  EXPECT_FALSE(sniff_image_format({}));
}

TEST(ImageFormatTest, TheSizeLimitIsOnPixelsWithoutOverflow) {
  EXPECT_FALSE(image_size_error(8192, 8192));
  EXPECT_FALSE(image_size_error(1, kMaxDecodedPixels)) << "a long thin image within the pixel count";
  EXPECT_EQ(image_size_error(8193, 8192),
            "the image is too large to decode: 8193 x 8192 pixels is more than 67108864");
  EXPECT_TRUE(image_size_error(1ull << 33, 1ull << 33)) << "a product past 64 bits still counts as too large";
  EXPECT_TRUE(image_size_error(kMaxDecodedPixels + 1, 1));
}

TEST(ImageFormatTest, PremultipliedPixelsGetTheirColourBack) {
  std::vector<std::uint8_t> pixels{
      128, 64, 0, 128,   // half covered: the colour doubles, rounded
      255, 255, 255, 255,  // opaque: unchanged
      9, 9, 9, 0,        // clear: left as it is
      3, 1, 2, 2,        // a colour above the alpha (never drawn so): kept within 255
      1, 2, 3, 200,      // rounds to the nearest value, not down
  };
  unpremultiply_rgba(pixels);
  const std::vector<std::uint8_t> expected{
      255, 128, 0, 128,  //
      255, 255, 255, 255,  //
      9, 9, 9, 0,        //
      255, 128, 255, 2,  //
      1, 3, 4, 200,      //
  };
  EXPECT_EQ(pixels, expected);
}

}  // namespace
}  // namespace nuvri::platform
