#pragma once
// Window systems report a window's geometry far more often than it changes
// (every restack, every property change sends one). Pages hear of a move or a
// resize only when the position or the size differs from what was last
// reported.
#include <vector>

#include "platform/platform.h"

namespace nuvri::platform {

class GeometryReports {
 public:
  // The moved and resized events that a geometry report stands for, in that
  // order; none when nothing changed.
  std::vector<WindowEvent> report(PhysicalPosition position, PhysicalSize size);

 private:
  // A window's first report at the origin with no size is not a change:
  // nothing real was there before.
  PhysicalPosition last_position_;
  PhysicalSize last_size_;
};

}  // namespace nuvri::platform
