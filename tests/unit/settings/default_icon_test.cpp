#include "settings/default_icon.h"

#include <gtest/gtest.h>

namespace nuvri {
namespace {

struct Pixel {
  unsigned r, g, b, a;
};

Pixel pixel_at(const IconView& icon, std::size_t x, std::size_t y) {
  const std::size_t at = (y * icon.width + x) * 4;
  return {icon.rgba[at], icon.rgba[at + 1], icon.rgba[at + 2], icon.rgba[at + 3]};
}

TEST(DefaultWindowIcon, IsA32By32RgbaPictureOfTwoRings) {
  const IconView icon = default_window_icon();
  ASSERT_EQ(icon.width, 32u);
  ASSERT_EQ(icon.height, 32u);
  ASSERT_EQ(icon.rgba.size(), 4096u);

  for (const auto& [x, y] : {std::pair<std::size_t, std::size_t>{0, 0}, {31, 0}, {0, 31}, {31, 31}}) {
    EXPECT_EQ(pixel_at(icon, x, y).a, 0u) << x << "," << y;
  }

  // The right side of the upper-right ring is amber.
  const Pixel amber = pixel_at(icon, 27, 12);
  EXPECT_EQ(amber.a, 255u);
  EXPECT_GT(amber.r, 200u);
  EXPECT_GT(amber.g, 110u);
  EXPECT_LT(amber.g, 210u);
  EXPECT_LT(amber.b, 100u);

  // The left side of the lower-left ring is cyan.
  const Pixel cyan = pixel_at(icon, 4, 20);
  EXPECT_EQ(cyan.a, 255u);
  EXPECT_LT(cyan.r, 100u);
  EXPECT_GT(cyan.g, 150u);
  EXPECT_GT(cyan.b, 170u);

  // Ring holes are see-through; edges are anti-aliased rather than cut.
  EXPECT_EQ(pixel_at(icon, 20, 11).a, 0u);
  EXPECT_EQ(pixel_at(icon, 11, 20).a, 0u);
  std::size_t opaque = 0;
  std::size_t partial = 0;
  for (std::size_t i = 3; i < icon.rgba.size(); i += 4) {
    opaque += icon.rgba[i] == 255;
    partial += icon.rgba[i] != 0 && icon.rgba[i] != 255;
  }
  EXPECT_GT(opaque, 150u);
  EXPECT_GT(partial, 20u);
}

}  // namespace
}  // namespace nuvri
