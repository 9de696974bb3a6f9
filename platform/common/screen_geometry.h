#pragma once
// AppKit measures the desktop in points from the bottom left corner of the
// primary screen (the one with the menu bar), with y growing upwards; the
// platform interface speaks in physical pixels from the top left corner of
// that screen, with y growing downwards. These turn one into the other.
#include <optional>
#include <string>

#include "platform/platform.h"

namespace nuvri::platform {

// A rectangle in AppKit's global coordinates, in points.
struct PointRect {
  double x = 0;
  double y = 0;  // the bottom edge
  double width = 0;
  double height = 0;
};

// One screen as AppKit describes it.
struct ScreenGeometry {
  std::optional<std::string> name;
  PointRect frame;
  PointRect visible_frame;  // without the menu bar and the Dock
  double backing_scale = 1;
};

// The top left corner of the rectangle in physical pixels from the top left
// of the primary screen, at the given scale.
PhysicalPosition physical_top_left(const PointRect& rect, double primary_height, double scale);
PhysicalSize physical_size(double width, double height, double scale);
// A point (the pointer's location) the same way.
PhysicalPosition physical_point(double x, double y, double primary_height, double scale);

// The bottom edge, in AppKit's coordinates, of a rectangle `height` points
// tall whose top edge lies `top` points below the top of the primary screen.
double bottom_from_top(double top, double height, double primary_height);

Monitor describe_screen(const ScreenGeometry& screen, double primary_height);

}  // namespace nuvri::platform
