#include "shell/windows/window_lifecycle.h"

#include "shell/runtime/shell_state.h"

namespace nuvri {

void handle_close_request(ShellState& shell, std::string_view label) {
  // A page of the window that listens for the request has been told of it
  // (the event goes out to the window whatever happens here) and decides for
  // itself; the window stays open. Listening for the request of another
  // window, or for the application's, does not count.
  const std::string_view webview_label = WindowRegistry::webview_label_of(label);
  if (shell.page_listens("shell://close-requested", webview_label, EventTarget::window(std::string(label)))) return;
  // Otherwise the window goes; its destruction is reported as an event, and
  // the shell ends the run when no window is left.
  if (platform::Window* window = shell.windows().find(label)) window->destroy();
}

}  // namespace nuvri
