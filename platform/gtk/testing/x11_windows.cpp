// This process's windows as the X server and the window manager see them.
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/gtk/testing/x11_probe.h"
#include "platform/gtk/testing/xdotool.h"
#include "platform/testing/probe.h"

namespace nuvri::platform::testing {
namespace {

using nuvri::testing::X11Probe;
using nuvri::testing::XWindowId;

// One connection for the life of the test program.
X11Probe& x11() {
  static X11Probe probe;
  return probe;
}

}  // namespace

ScreenRect primary_screen() { return {0, 0, x11().screen_width(), x11().screen_height()}; }

std::vector<ShownWindow> shown_windows() {
  X11Probe& x = x11();
  // Whatever this process asked of the server before is in effect.
  x.sync();
  std::vector<ShownWindow> shown;
  for (XWindowId window : x.windows_of(getpid())) {
    const nuvri::testing::XGeometry geometry = x.geometry(window);
    shown.push_back({.handle = window,
                     .title = x.title(window),
                     .frame = {geometry.x, geometry.y, geometry.width, geometry.height}});
  }
  return shown;
}

bool activate(EventLoop& loop, const ShownWindow& window) {
  run_xdotool(loop, {"windowactivate", "--sync", std::to_string(window.handle)});
  return loop.run_until([&] { return has_keyboard_focus(window); }, std::chrono::seconds(10));
}

bool has_keyboard_focus(const ShownWindow& window) { return x11().has_focus(window.handle); }

void press_close_button(const ShownWindow& window) { x11().request_close(window.handle); }

}  // namespace nuvri::platform::testing
