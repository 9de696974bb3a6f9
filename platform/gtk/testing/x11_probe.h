#pragma once
// Looks at windows the way the X server and window manager see them.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>



struct _XDisplay;  // Xlib's Display

namespace nuvri::testing {

using XWindowId = unsigned long;  // an X11 window id, without pulling Xlib into every test

struct XGeometry {
  int x = 0;  // root coordinates of the client area
  int y = 0;
  int width = 0;
  int height = 0;
};

class X11Probe {
 public:
  X11Probe();
  ~X11Probe();
  X11Probe(const X11Probe&) = delete;
  X11Probe& operator=(const X11Probe&) = delete;

  bool connected() const { return display_ != nullptr; }
  int screen_width() const;
  int screen_height() const;
  // Where the pointer is, in root coordinates.
  std::pair<int, int> pointer_position() const;

  // Mapped client windows (those with a title) owned by this process.
  std::vector<XWindowId> windows_of(pid_t pid);
  std::optional<XWindowId> wait_for_window_of(pid_t pid, std::chrono::milliseconds timeout);

  std::string title(XWindowId window);
  // The class half of WM_CLASS, which task bars match launchers by.
  std::string window_class(XWindowId window);
  // The width and height of the first picture in _NET_WM_ICON, if any.
  std::optional<std::pair<unsigned long, unsigned long>> icon_size(XWindowId window);
  XGeometry geometry(XWindowId window);
  // The minimum size the client asks the window manager to keep.
  std::optional<std::pair<int, int>> minimum_size_hint(XWindowId window);
  // Whether the keyboard focus is in this window: on it or on a window inside it.
  bool has_focus(XWindowId window);
  // Asks for a new size, as a user dragging the edges would.
  void request_size(XWindowId window, int width, int height);
  // Asks the window to close, as its close button does.
  void request_close(XWindowId window);
  void sync();

 private:
  ::_XDisplay* display_ = nullptr;
};

}  // namespace nuvri::testing
