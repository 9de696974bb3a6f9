/*
 * Converts screen rectangles and points by flipping y against the primary screen's height in
 * points, then scaling and rounding to whole pixels. The flip comes before the scaling, so heights
 * must be passed unscaled.
 */
#include "platform/common/screen_geometry.h"

#include <algorithm>
#include <cmath>

namespace nuvri::platform {
namespace {

// lround takes halves away from zero: 10.5 gives 11 and -10.5 gives -11.
std::int32_t to_pixels(double points, double scale) { return static_cast<std::int32_t>(std::lround(points * scale)); }

std::uint32_t to_extent(double points, double scale) {
  return static_cast<std::uint32_t>(std::max(0L, std::lround(points * scale)));
}

}  // namespace

// With a primary height of 900, y 100, height 300 and scale 2, the top edge is 900 - 400 = 500
// points down, or 1000 pixels. Above the primary screen the result is negative.
PhysicalPosition physical_top_left(const PointRect& rect, double primary_height, double scale) {
  return {to_pixels(rect.x, scale), to_pixels(primary_height - (rect.y + rect.height), scale)};
}

PhysicalSize physical_size(double width, double height, double scale) {
  return {to_extent(width, scale), to_extent(height, scale)};
}

PhysicalPosition physical_point(double x, double y, double primary_height, double scale) {
  return {to_pixels(x, scale), to_pixels(primary_height - y, scale)};
}

double bottom_from_top(double top, double height, double primary_height) { return primary_height - top - height; }

Monitor describe_screen(const ScreenGeometry& screen, double primary_height) {
  // A zero or negative scale would collapse or mirror every coordinate, so 1 stands in.
  const double scale = screen.backing_scale > 0 ? screen.backing_scale : 1;
  Monitor monitor;
  monitor.name = screen.name;
  monitor.scale_factor = scale;
  monitor.position = physical_top_left(screen.frame, primary_height, scale);
  monitor.size = physical_size(screen.frame.width, screen.frame.height, scale);
  monitor.work_area = Monitor::Area{
      .position = physical_top_left(screen.visible_frame, primary_height, scale),
      .size = physical_size(screen.visible_frame.width, screen.visible_frame.height, scale),
  };
  return monitor;
}

}  // namespace nuvri::platform
