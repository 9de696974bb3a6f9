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

void RequestedPathDragReports::emit(WindowEvent event) const {
  if (on_event_) on_event_(event);
}

// A drag has come over the window: nothing is reported until its paths are known.
void RequestedPathDragReports::begin() {
  inside_ = true;
  entered_ = false;
  awaiting_paths_ = true;
  paths_.clear();
}

bool RequestedPathDragReports::moved(PhysicalPosition at) {
  // A motion after a leave that has not settled yet: the drag never left.
  leave_pending_ = false;
  position_ = at;
  if (!inside_) {
    begin();
    return true;
  }
  if (entered_) emit({.kind = WindowEventKind::drag_over, .drag_position = position_});
  return false;
}

RequestedPathDragReports::DropStep RequestedPathDragReports::dropped(PhysicalPosition at) {
  leave_pending_ = false;
  drop_position_ = at;
  drop_pending_ = true;
  if (!inside_) {
    // Dropped without a motion first: it enters and drops at once.
    begin();
    position_ = at;
    return {.ask_for_paths = true};
  }
  if (entered_) {
    drop();
    return {.reported = true};
  }
  // The paths are on their way; their arrival finishes the drop.
  return {};
}

bool RequestedPathDragReports::paths_arrived(std::vector<std::string> paths) {
  if (!awaiting_paths_) return false;
  awaiting_paths_ = false;
  paths_ = std::move(paths);
  if (!inside_) return false;
  enter();
  if (!drop_pending_) return false;
  drop();
  return true;
}

bool RequestedPathDragReports::left() {
  if (!inside_ || leave_pending_) return false;
  leave_pending_ = true;
  return true;
}

void RequestedPathDragReports::settle_leave() {
  if (!leave_pending_) return;
  leave_pending_ = false;
  const bool was_entered = entered_;
  inside_ = false;
  entered_ = false;
  awaiting_paths_ = false;
  paths_.clear();
  if (was_entered) emit({.kind = WindowEventKind::drag_leave});
}

void RequestedPathDragReports::enter() {
  entered_ = true;
  emit({.kind = WindowEventKind::drag_enter, .paths = paths_, .drag_position = position_});
}

void RequestedPathDragReports::drop() {
  drop_pending_ = false;
  emit({.kind = WindowEventKind::drag_drop, .paths = paths_, .drag_position = drop_position_});
  inside_ = false;
  entered_ = false;
  paths_.clear();
}

}  // namespace nuvri::platform
