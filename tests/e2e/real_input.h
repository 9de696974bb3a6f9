#pragma once
// Real input through the X server: xdotool runs while the shell keeps turning
// its loop (it has to answer the server while the input happens), and the
// screen points that page elements are at.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/testing/probe.h"
#include "platform/platform.h"
#include "tests/e2e/shell_harness.h"

namespace nuvri::testing {

using platform::testing::ScreenPoint;

// Runs xdotool with these arguments and turns the loop until it has ended;
// throws when it fails.
void xdotool(platform::EventLoop& loop, const std::vector<std::string>& arguments);
inline void xdotool(ShellHarness& shell, const std::vector<std::string>& arguments) {
  xdotool(shell.shell().loop(), arguments);
}

// The screen point at the centre of the first element matching `selector`
// (page coordinates are logical; the scale factor turns them into pixels).
std::optional<ScreenPoint> centre_of(ShellHarness& shell, std::string_view selector);

}  // namespace nuvri::testing
