/*
 * Feeds window positions and sizes to GeometryReports and checks which events come back. Each test
 * keeps one reporter throughout, because an answer depends on the values reported before it.
 */
#include "platform/common/geometry_reports.h"

#include <gtest/gtest.h>

namespace nuvri::platform {
namespace {

std::vector<WindowEventKind> kinds(const std::vector<WindowEvent>& events) {
  std::vector<WindowEventKind> out;
  for (const WindowEvent& event : events) out.push_back(event.kind);
  return out;
}

TEST(GeometryReportsTest, OnlyChangesAreReported) {
  using enum WindowEventKind;
  GeometryReports reports;
  // Both values differ from the starting state, and the move comes before the resize, which the
  // indices below rely on.
  const auto first = reports.report({10, 20}, {800, 600});
  ASSERT_EQ(kinds(first), (std::vector{moved, resized}));
  EXPECT_EQ(first[0].position, (PhysicalPosition{10, 20}));
  EXPECT_EQ(first[1].size, (PhysicalSize{800, 600}));

  EXPECT_TRUE(reports.report({10, 20}, {800, 600}).empty()) << "a repeated report is no change";

  const auto moved_only = reports.report({-5, 20}, {800, 600});
  ASSERT_EQ(kinds(moved_only), (std::vector{moved}));
  EXPECT_EQ(moved_only[0].position, (PhysicalPosition{-5, 20}));

  // One pixel is enough: the height goes from 600 to 601 while the position stays at -5,20.
  const auto resized_only = reports.report({-5, 20}, {800, 601});
  ASSERT_EQ(kinds(resized_only), (std::vector{resized}));
  EXPECT_EQ(resized_only[0].size, (PhysicalSize{800, 601}));
}

TEST(GeometryReportsTest, AFirstReportAtTheOriginWithoutSizeIsNoChange) {
  GeometryReports reports;
  EXPECT_TRUE(reports.report({0, 0}, {0, 0}).empty());
  EXPECT_EQ(reports.report({0, 0}, {1, 0}).size(), 1u);
}

}  // namespace
}  // namespace nuvri::platform
