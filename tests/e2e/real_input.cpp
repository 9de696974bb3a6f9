/*
 * Picks this process's shown windows by title, and turns an element's place in the page into a
 * screen pixel for real pointer input.
 */
#include "tests/e2e/real_input.h"

namespace nuvri::testing {

std::vector<ShownWindow> shown_windows_titled(std::string_view title) {
  std::vector<ShownWindow> titled;
  for (ShownWindow& window : platform::testing::shown_windows()) {
    if (window.title == title) titled.push_back(std::move(window));
  }
  return titled;
}

std::optional<ScreenPoint> centre_of(ShellHarness& shell, std::string_view selector) {
  const nlohmann::json box =
      shell.eval("const r = document.querySelector(" + js_string(selector) +
                 ").getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2];");
  // Any answer but a two-element array gives no point, so callers check before use.
  if (!box.is_array() || box.size() != 2) return std::nullopt;
  // The window's inner position is where its web view's content begins.
  const platform::PhysicalPosition origin = shell.window().inner_position();
  const double scale = shell.window().scale_factor();
  // Only the page offset is scaled, as the origin is already in pixels: centre 100.5 at scale 1.5
  // truncates to 150, plus origin 200 gives 350.
  return ScreenPoint{origin.x + static_cast<int>(box.at(0).get<double>() * scale),
                     origin.y + static_cast<int>(box.at(1).get<double>() * scale)};
}

}  // namespace nuvri::testing
