/*
 * Destroys the labelled window as soon as closing is requested; unknown labels are ignored.
 */
#include "shell/window_lifecycle.h"

#include "shell/shell_state.h"

namespace nuvri {

void handle_close_request(ShellState& shell, std::string_view label) {
  if (platform::Window* window = shell.find_window(label)) window->destroy();
}

}  // namespace nuvri
