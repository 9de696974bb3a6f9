#pragma once
#include <string_view>

#include "platform/platform.h"

namespace nuvri {

class ShellState;

// Pages hear about what happens to their window (created, moved, resized,
// focus, theme, drags, close requests, destruction) as shell events.
void emit_window_event(ShellState& shell, std::string_view label, const platform::WindowEvent& event);

// A new window with its web view: "shell://window-created" and
// "shell://webview-created" to everyone, "shell://created" to the window's
// label, each with {label}.
void emit_window_created(ShellState& shell, std::string_view label);

}  // namespace nuvri
