#include "tests/e2e/real_input.h"

#include <chrono>
#include <stdexcept>

#include "tests/support/child_process.h"

namespace nuvri::testing {

void xdotool(platform::EventLoop& loop, const std::vector<std::string>& arguments) {
  ChildProcess child("/usr/bin/xdotool", arguments);
  std::optional<int> status;
  loop.run_until([&] { return (status = child.wait_for_exit(std::chrono::milliseconds(0))).has_value(); },
                 std::chrono::seconds(20));
  if (status != 0) throw std::runtime_error("xdotool failed: " + child.standard_error());
}

std::optional<ScreenPoint> centre_of(ShellHarness& shell, std::string_view selector) {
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

}  // namespace nuvri::testing
