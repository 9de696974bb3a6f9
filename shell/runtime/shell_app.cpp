/*
 * Drives the application from the first window to clean-up. The loop's start callback creates the
 * configured windows, and each window's events come back through on_window_event, which forwards
 * them to the event emitter before acting on a close or a destruction. A failed start is stored in
 * loop_fatal_ and thrown only once the loop has returned and clean-up is done.
 */
#include "shell/runtime/shell_app.h"

#include "shell/events/event_emitter.h"
#include "shell/runtime/fatal.h"
#include "shell/windows/window_events.h"
#include "shell/windows/window_lifecycle.h"
#include "shell/windows/window_options.h"

namespace nuvri {

ShellApp::ShellApp(std::unique_ptr<ShellState> state) : state_(std::move(state)) {}

ShellApp::~ShellApp() { clean_up(); }

void ShellApp::run(const RunEventHandler& on_event) {
  platform::EventLoop& loop = state_->loop();
  loop.run([this, &loop, &on_event] {
    // The application comes to the front before its first window opens.
    platform::activate_application();
    for (const WindowSettings& window : state_->context().settings.application.windows) {
      if (!window.create) continue;
      if (auto created = create_window(window); !created) {
        const std::string message = "Failed to setup app: " + created.error();
        report_fatal(message);
        // Kept for run to throw later, because an exception must not cross the toolkit's callback.
        // Returning here also skips the remaining windows and the ready event.
        loop_fatal_ = message;
        loop.quit();
        return;
      }
    }
    if (on_event) on_event(RunEvent::ready);
  });
  // Sent after a failed start too, and before clean-up, so the handler still finds the shell's
  // state in place.
  if (on_event) on_event(RunEvent::loop_destroyed);
  clean_up();
  if (loop_fatal_) throw FatalError(*loop_fatal_);
}

std::expected<void, std::string> ShellApp::create_window(const WindowSettings& settings) {
  const std::string label = settings.label;
  if (state_->windows().find(label)) return std::unexpected("a window labelled `" + label + "` already exists");
  platform::WebViewOptions webview = webview_options(settings, *state_);
  // Listeners and channel data belong to the document they were made for.
  webview.on_document_replaced = [state = state_.get(), webview_label = webview.label] {
    state->forget_page(webview_label);
  };
  // The callback holds a plain pointer to this object, which can be neither copied nor moved.
  auto window = state_->desktop().create_window(
      window_options(settings, state_->context()), std::move(webview),
      [this, label](const platform::WindowEvent& event) { on_window_event(label, event); });
  if (!window) return std::unexpected(window.error());
  state_->menus().window_created(label);
  state_->windows().add(std::move(*window));
  emit_window_created(*state_, label);
  return {};
}

void ShellApp::on_window_event(const std::string& label, const platform::WindowEvent& event) {
  emit_window_event(*state_, label, event);
  switch (event.kind) {
    case platform::WindowEventKind::close_requested:
      handle_close_request(*state_, label);
      break;
    case platform::WindowEventKind::destroyed: {
      // The toolkit is still inside the window's destruction: release our
      // handle once it has finished.
      state_->loop().post([this, label] {
        // Until this task runs the label is still registered, so create_window refuses to reuse
        // it. Taking the last window ends the loop.
        state_->windows().take(label);
        if (state_->windows().size() == 0) state_->loop().quit();
      });
      break;
    }
    default:
      break;
  }
}

// Reached from both run and the destructor; the flag makes the second call do nothing. Windows are
// released before the resources.
void ShellApp::clean_up() {
  if (cleaned_up_) return;
  cleaned_up_ = true;
  for (const std::string& label : state_->windows().labels()) state_->windows().take(label);
  state_->clear_resources();
}

}  // namespace nuvri
