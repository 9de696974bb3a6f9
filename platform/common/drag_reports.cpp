/*
 * Keeps drag events paired through one flag: entering sets it, a move needs it, and a drop or exit
 * clears it before the handler runs.
 */
#include "platform/common/drag_reports.h"

#include <utility>

namespace nuvri::platform {

void DragReports::emit(WindowEvent event) const {
  if (on_event_) on_event_(event);
}

void DragReports::entered(std::vector<std::string> paths, PhysicalPosition at) {
  // A second enter becomes a drag_over, and its paths are discarded.
  if (inside_) {
    moved(at);
    return;
  }
  inside_ = true;
  emit({.kind = WindowEventKind::drag_enter, .paths = std::move(paths), .drag_position = at});
}

void DragReports::moved(PhysicalPosition at) {
  if (inside_) emit({.kind = WindowEventKind::drag_over, .drag_position = at});
}

void DragReports::dropped(std::vector<std::string> paths, PhysicalPosition at) {
  // Copies the paths, because the drop event below still needs them.
  if (!inside_) entered(paths, at);
  inside_ = false;
  emit({.kind = WindowEventKind::drag_drop, .paths = std::move(paths), .drag_position = at});
}

void DragReports::left() {
  if (!inside_) return;
  inside_ = false;
  emit({.kind = WindowEventKind::drag_leave});
}

}  // namespace nuvri::platform
