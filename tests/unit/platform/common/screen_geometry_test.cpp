#include "platform/common/screen_geometry.h"

#include <gtest/gtest.h>

namespace nuvri::platform {
namespace {

// A 1440 x 900 point primary screen at 2x with the menu bar (25 points) on
// top and the Dock (70 points) at the bottom, and a 1920 x 1080 screen at 1x
// placed above it, left-aligned.
constexpr double kPrimaryHeight = 900;
const ScreenGeometry primary{.name = "Built-in",
                             .frame = {0, 0, 1440, 900},
                             .visible_frame = {0, 70, 1440, 805},
                             .backing_scale = 2};
const ScreenGeometry above{.frame = {0, 900, 1920, 1080}, .visible_frame = {0, 900, 1920, 1080}, .backing_scale = 1};

TEST(ScreenGeometryTest, ScreensAreDescribedFromTheTopLeftInPixels) {
  const Monitor main = describe_screen(primary, kPrimaryHeight);
  EXPECT_EQ(main.name, "Built-in");
  EXPECT_EQ(main.position, (PhysicalPosition{0, 0}));
  EXPECT_EQ(main.size, (PhysicalSize{2880, 1800}));
  EXPECT_EQ(main.scale_factor, 2);
  ASSERT_TRUE(main.work_area);
  EXPECT_EQ(main.work_area->position, (PhysicalPosition{0, 50})) << "below the menu bar";
  EXPECT_EQ(main.work_area->size, (PhysicalSize{2880, 1610}));

  const Monitor top = describe_screen(above, kPrimaryHeight);
  EXPECT_EQ(top.position, (PhysicalPosition{0, -1080})) << "a screen above the primary one has a negative y";
  EXPECT_EQ(top.size, (PhysicalSize{1920, 1080}));
  EXPECT_FALSE(top.name);
}

TEST(ScreenGeometryTest, WindowsAndThePointerFlipAroundThePrimaryScreen) {
  // A 1280 x 800 window whose top edge is 50 points below the top.
  const double bottom = bottom_from_top(50, 800, kPrimaryHeight);
  EXPECT_EQ(bottom, 50);
  EXPECT_EQ(physical_top_left({100, bottom, 1280, 800}, kPrimaryHeight, 2), (PhysicalPosition{200, 100}));
  EXPECT_EQ(physical_size(1280.4, 800.6, 2), (PhysicalSize{2561, 1601}));
  EXPECT_EQ(physical_size(-3, 10, 1), (PhysicalSize{0, 10}));

  EXPECT_EQ(physical_point(10, 900, kPrimaryHeight, 1), (PhysicalPosition{10, 0})) << "the top edge";
  EXPECT_EQ(physical_point(10.5, 0, kPrimaryHeight, 2), (PhysicalPosition{21, 1800})) << "the bottom edge";
}

// A screen that reports no usable scale is measured at 1 throughout: its
// position, size and work area as well as its scale factor.
TEST(ScreenGeometryTest, AScreenWithoutScaleCountsAsOne) {
  for (const double reported : {0.0, -2.0}) {
    SCOPED_TRACE(reported);
    ScreenGeometry unscaled = above;
    unscaled.visible_frame = {0, 900, 1920, 1050};
    unscaled.backing_scale = reported;
    const Monitor monitor = describe_screen(unscaled, kPrimaryHeight);
    EXPECT_EQ(monitor.scale_factor, 1);
    EXPECT_EQ(monitor.position, (PhysicalPosition{0, -1080}));
    EXPECT_EQ(monitor.size, (PhysicalSize{1920, 1080}));
    ASSERT_TRUE(monitor.work_area);
    EXPECT_EQ(monitor.work_area->position, (PhysicalPosition{0, -1050}));
    EXPECT_EQ(monitor.work_area->size, (PhysicalSize{1920, 1050}));
  }
}

}  // namespace
}  // namespace nuvri::platform
