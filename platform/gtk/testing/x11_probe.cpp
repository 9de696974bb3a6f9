/*
 * Inspects and drives the windows of other processes over its own Xlib connection. Windows are
 * found by walking the tree from the root and matching the process id they publish; the ids found
 * are then passed to the methods that read properties, geometry and focus or send requests.
 * Callers check connected() first, since the connection may fail to open. X errors are swallowed
 * for the whole process, so a vanished window shows up only through a call's return value. Resize
 * and close requests are flushed, not awaited.
 */
#include "platform/gtk/testing/x11_probe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <thread>

namespace nuvri::testing {
namespace {

// Reads the first value of a CARDINAL property. A missing property, another type or another format
// gives nullopt.
std::optional<unsigned long> cardinal_property(Display* display, XWindowId window, const char* name) {
  const Atom atom = XInternAtom(display, name, False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) !=
          Success ||
      data == nullptr) {
    return std::nullopt;
  }
  std::optional<unsigned long> value;
  // Format 32 describes the property, not the memory: Xlib stores each item in an unsigned long,
  // even where that is 64 bits wide.
  if (count == 1 && format == 32) value = *reinterpret_cast<unsigned long*>(data);
  XFree(data);
  return value;
}

// Adds the topmost viewable windows that carry `pid`, depth first. A match ends its branch, so
// windows nested inside it are not listed; a matching window that is not viewable is passed over
// but its children are still searched. Descending is needed because window managers often wrap
// client windows in frames of their own.
void collect(Display* display, XWindowId window, pid_t pid, std::vector<XWindowId>& found) {
  if (const auto owner = cardinal_property(display, window, "_NET_WM_PID"); owner && *owner == static_cast<unsigned long>(pid)) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable) {
      found.push_back(window);
      return;
    }
  }
  XWindowId root = 0;
  XWindowId parent = 0;
  XWindowId* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
  for (unsigned int i = 0; i < count; ++i) collect(display, children[i], pid, found);
  if (children) XFree(children);
}

}  // namespace

X11Probe::X11Probe() : display_(XOpenDisplay(nullptr)) {
  // Windows of other processes come and go while the tree is walked; a
  // request about one that has just gone must not end the test process,
  // which is what Xlib's own handler does.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
}

X11Probe::~X11Probe() {
  if (display_) XCloseDisplay(display_);
}

int X11Probe::screen_width() const { return DisplayWidth(display_, DefaultScreen(display_)); }

int X11Probe::screen_height() const { return DisplayHeight(display_, DefaultScreen(display_)); }

std::pair<int, int> X11Probe::pointer_position() const {
  if (!display_) return {-1, -1};
  Window root = 0;
  Window child = 0;
  int x = 0;
  int y = 0;
  int window_x = 0;
  int window_y = 0;
  unsigned int buttons = 0;
  XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &x, &y, &window_x, &window_y, &buttons);
  return {x, y};
}

std::vector<XWindowId> X11Probe::windows_of(pid_t pid) {
  std::vector<XWindowId> found;
  collect(display_, DefaultRootWindow(display_), pid, found);
  return found;
}

// Polls every 50 ms and returns the first window in tree order. The deadline is tested before each
// search, so a zero timeout returns nullopt without looking.
std::optional<XWindowId> X11Probe::wait_for_window_of(pid_t pid, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (auto windows = windows_of(pid); !windows.empty()) return windows.front();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return std::nullopt;
}

std::string X11Probe::title(XWindowId window) {
  const Atom name = XInternAtom(display_, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::string text;
  // The length is counted in 32-bit units, so at most 4096 bytes of title are read. A missing
  // title and an empty one both give an empty string.
  if (XGetWindowProperty(display_, window, name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
          Success &&
      data) {
    text.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  return text;
}

std::string X11Probe::window_class(XWindowId window) {
  XClassHint hint{};
  if (!XGetClassHint(display_, window, &hint)) return {};
  std::string text = hint.res_class ? hint.res_class : "";
  // Xlib allocates the two strings separately, so both are freed although only the class is used.
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  return text;
}

std::optional<std::pair<unsigned long, unsigned long>> X11Probe::icon_size(XWindowId window) {
  const Atom icon = XInternAtom(display_, "_NET_WM_ICON", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::optional<std::pair<unsigned long, unsigned long>> size;
  // Xlib hands 32-bit properties over as longs.
  if (XGetWindowProperty(display_, window, icon, 0, 2, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
          Success &&
      data) {
    if (format == 32 && count == 2) {
      const auto* values = reinterpret_cast<const unsigned long*>(data);
      size = std::pair{values[0], values[1]};
    }
    XFree(data);
  }
  return size;
}

XGeometry X11Probe::geometry(XWindowId window) {
  XWindowAttributes attributes;
  XGetWindowAttributes(display_, window, &attributes);
  int x = 0;
  int y = 0;
  XWindowId child = 0;
  // The attributes give a position relative to the parent, which may be a frame, so the window's
  // origin is translated to root coordinates.
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

std::optional<std::pair<int, int>> X11Probe::minimum_size_hint(XWindowId window) {
  XSizeHints hints{};
  long supplied = 0;
  // The hints may exist without a minimum size; the flag tells whether those two fields were set.
  if (!XGetWMNormalHints(display_, window, &hints, &supplied) || !(hints.flags & PMinSize)) return std::nullopt;
  return std::pair{hints.min_width, hints.min_height};
}

// Climbs from the focused window towards the root, so focus on a child or grandchild of `window`
// counts too.
bool X11Probe::has_focus(XWindowId window) {
  XWindowId focus = 0;
  int revert_to = 0;
  XGetInputFocus(display_, &focus, &revert_to);
  const XWindowId root = DefaultRootWindow(display_);
  // PointerRoot (1) and None (0) are no window.
  while (focus > 1 && focus != root) {
    if (focus == window) return true;
    XWindowId tree_root = 0;
    XWindowId parent = 0;
    XWindowId* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, focus, &tree_root, &parent, &children, &count)) return false;
    // Only the parent is wanted, but XQueryTree also allocates the child list.
    if (children) XFree(children);
    focus = parent;
  }
  return false;
}

// A window manager may intercept the request and choose another size, so read the result back with
// geometry().
void X11Probe::request_size(XWindowId window, int width, int height) {
  XResizeWindow(display_, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XFlush(display_);
}

void X11Probe::request_close(XWindowId window) {
  // What a window manager's close button sends: WM_DELETE_WINDOW.
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window, which decides
  // itself whether to close.
  XSendEvent(display_, window, False, NoEventMask, &event);
  XFlush(display_);
}

// Waits until the server has processed everything sent so far; False keeps queued events.
void X11Probe::sync() { XSync(display_, False); }

}  // namespace nuvri::testing
