#pragma once
// Turns a toolkit's drag callbacks into the drag events of platform.h, for
// toolkits that report enter, move, exit and drop as they happen (AppKit's
// dragging destination does): one drag_enter with the paths, a drag_over for
// each move after it, then one drag_drop or one drag_leave. Callbacks that
// do not fit (a move or an exit with no drag inside, a second enter) are
// dropped, and a drop with no enter before it enters first.
#include <string>
#include <vector>

#include "platform/platform.h"

namespace nuvri::platform {

class DragReports {
 public:
  explicit DragReports(WindowEventHandler on_event) : on_event_(std::move(on_event)) {}

  void entered(std::vector<std::string> paths, PhysicalPosition at);
  void moved(PhysicalPosition at);
  void dropped(std::vector<std::string> paths, PhysicalPosition at);
  void left();
  bool inside() const { return inside_; }

 private:
  void emit(WindowEvent event) const;

  WindowEventHandler on_event_;
  bool inside_ = false;
};

}  // namespace nuvri::platform
