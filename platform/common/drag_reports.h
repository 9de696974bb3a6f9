#pragma once
// Turns a toolkit's drag callbacks into the drag events of platform.h: one
// drag_enter with the paths, a drag_over for each move after it, then one
// drag_drop or one drag_leave.
#include <string>
#include <vector>

#include "platform/platform.h"

namespace nuvri::platform {

// For toolkits that report enter, move, exit and drop as they happen, with
// the paths at hand (AppKit's dragging destination does). Callbacks that do
// not fit (a move or an exit with no drag inside, a second enter) are
// dropped, and a drop with no enter before it enters first.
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

// For toolkits that report only motions, leaves and drops, hand the dragged
// paths over only when asked and some time later, and report a leave just
// ahead of every drop (GTK does). The drag enters once its paths are known;
// a drop that comes before them waits for them; a leave counts only once the
// toolkit's loop has gone round without a motion or a drop.
class RequestedPathDragReports {
 public:
  explicit RequestedPathDragReports(WindowEventHandler on_event) : on_event_(std::move(on_event)) {}

  struct DropStep {
    // A drag has begun with this drop: ask for its paths.
    bool ask_for_paths = false;
    // The drop has been reported: tell the toolkit it is done.
    bool reported = false;
  };

  // A motion; true when it begins a drag, whose paths are to be asked for
  // and handed to paths_arrived (at once, with none, when the drag offers
  // no files).
  bool moved(PhysicalPosition at);
  DropStep dropped(PhysicalPosition at);
  // The paths asked for; true when a drop that waited for them has now been
  // reported. Paths nobody waits for any more are ignored.
  bool paths_arrived(std::vector<std::string> paths);
  // The toolkit reports a leave; true when settle_leave() is to be called
  // once its loop has gone round.
  bool left();
  void settle_leave();

 private:
  void emit(WindowEvent event) const;
  void begin();
  void enter();
  void drop();

  WindowEventHandler on_event_;
  // One drag at a time: from its first motion until it leaves or drops.
  bool inside_ = false;
  bool entered_ = false;
  bool awaiting_paths_ = false;
  std::vector<std::string> paths_;
  PhysicalPosition position_;
  bool drop_pending_ = false;
  PhysicalPosition drop_position_;
  bool leave_pending_ = false;
};

}  // namespace nuvri::platform
