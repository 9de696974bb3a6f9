#pragma once
#include <string_view>

#include "platform/platform.h"

namespace nuvri {

class ShellState;

// What the shell does when the user or the system asks a window to close.
void handle_close_request(ShellState& shell, std::string_view label);

// Pages hear about what happens to their window (created, moved, resized,
// focus, theme, drags, close requests, destruction) as shell events.
void emit_window_event(ShellState& shell, std::string_view label, const platform::WindowEvent& event);

}  // namespace nuvri
