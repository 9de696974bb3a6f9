#pragma once
// Real input from the tests (platform/testing/probe.h) while a shell keeps
// turning its loop, and the screen points that page elements are at.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/testing/probe.h"
#include "tests/e2e/shell_harness.h"

namespace nuvri::testing {

using platform::testing::Click;
using platform::testing::PointerButton;
using platform::testing::ScreenPoint;
using platform::testing::ShownWindow;

inline void move_pointer(ShellHarness& shell, ScreenPoint to) {
  platform::testing::move_pointer(shell.shell().loop(), to);
}
inline void click(ShellHarness& shell, const Click& how = {}) { platform::testing::click(shell.shell().loop(), how); }
inline void press_button(ShellHarness& shell) { platform::testing::press_button(shell.shell().loop()); }
inline void release_button(ShellHarness& shell) { platform::testing::release_button(shell.shell().loop()); }

// The windows of this process now on the screen that have this title.
std::vector<ShownWindow> shown_windows_titled(std::string_view title);

// The screen point at the centre of the first element matching `selector`
// (page coordinates are logical; the scale factor turns them into pixels).
std::optional<ScreenPoint> centre_of(ShellHarness& shell, std::string_view selector);

}  // namespace nuvri::testing
