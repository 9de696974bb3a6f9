/*
 * Takes a window event and returns at once; nothing is sent.
 */
#include "shell/shell_state.h"
#include "shell/window_lifecycle.h"

namespace nuvri {

void emit_window_event(ShellState&, std::string_view, const platform::WindowEvent&) {}

}  // namespace nuvri
