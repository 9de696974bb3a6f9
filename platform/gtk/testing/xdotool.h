#pragma once
// Real input on an X11 desktop: xdotool runs while the loop keeps turning
// (the shell has to answer the X server while the input happens).
#include <string>
#include <vector>

#include "platform/platform.h"

namespace nuvri::platform::testing {

// Runs xdotool with these arguments and turns the loop until it has ended;
// throws when it fails.
void run_xdotool(EventLoop& loop, const std::vector<std::string>& arguments);

}  // namespace nuvri::platform::testing
