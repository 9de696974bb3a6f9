#include "tests/e2e/window_api_support.h"

#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "tests/e2e/bridge_fixture.h"
#include "tests/support/child_process.h"

namespace nuvri::testing {

std::string window_call(std::string_view command, std::string_view payload_js) {
  return invoke_outcome_js("'plugin:window|" + std::string(command) + "'", payload_js);
}

void xdotool(ShellHarness& shell, const std::vector<std::string>& arguments) {
  ChildProcess child("/usr/bin/xdotool", arguments);
  std::optional<int> status;
  // The shell must keep answering the X server while the input arrives.
  shell.pump_until([&] { return (status = child.wait_for_exit(std::chrono::milliseconds(0))).has_value(); },
                   std::chrono::seconds(20));
  if (status != 0) throw std::runtime_error("xdotool failed: " + child.standard_error());
}

std::optional<ScreenPoint> screen_centre_of(ShellHarness& shell, std::string_view selector) {
  const nlohmann::json box =
      shell.eval("const r = document.querySelector(" + js_string(selector) +
                 ").getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2];");
  if (!box.is_array() || box.size() != 2) return std::nullopt;
  // The window's inner position is where its web view's content begins.
  const platform::PhysicalPosition origin = shell.window().inner_position();
  const double scale = shell.window().scale_factor();
  return ScreenPoint{origin.x + static_cast<int>(box[0].get<double>() * scale),
                     origin.y + static_cast<int>(box[1].get<double>() * scale)};
}

std::size_t own_window_count(ShellHarness& shell, X11Probe& x11) {
  shell.pump_for(std::chrono::milliseconds(300));
  x11.sync();
  return x11.windows_of(getpid()).size();
}

}  // namespace nuvri::testing
