/*
 * Compares each report with the last position and size and turns only the differences into events,
 * storing the new values so that a repeat yields nothing.
 */
#include "platform/common/geometry_reports.h"

namespace nuvri::platform {

std::vector<WindowEvent> GeometryReports::report(PhysicalPosition position, PhysicalSize size) {
  std::vector<WindowEvent> events;
  if (position != last_position_) {
    last_position_ = position;
    events.push_back({.kind = WindowEventKind::moved, .position = position});
  }
  if (size != last_size_) {
    last_size_ = size;
    events.push_back({.kind = WindowEventKind::resized, .size = size});
  }
  return events;
}

}  // namespace nuvri::platform
