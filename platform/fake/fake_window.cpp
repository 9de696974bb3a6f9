/*
 * Answers the shell from one state struct that the constructor fills from the window options.
 * Events reach the shell through deliver(), which leaves that state alone. A close request only
 * posts an event and the window stays until destroy(), which takes effect once. Menus are stored
 * with their handlers so that a later activation can call them.
 */
#include "platform/fake/fake_window.h"

#include <cmath>

#include "platform/fake/fake_event_loop.h"

namespace nuvri::platform::fake {
namespace {

// Rounds to the nearest pixel with halves away from zero: 800.5 by 600.4 gives 801 by 600. The
// result is unsigned, so sizes must not be negative.
PhysicalSize physical(LogicalSize size) {
  return {static_cast<std::uint32_t>(std::lround(size.width)), static_cast<std::uint32_t>(std::lround(size.height))};
}

}  // namespace

FakeWindow::FakeWindow(FakeEventLoop& loop, WindowOptions window, WebViewOptions webview, WindowEventHandler on_event,
                       std::function<void(FakeWindow*)> on_gone)
    : loop_(loop),
      options_(std::move(window)),
      webview_(loop, std::move(webview)),
      on_event_(std::move(on_event)),
      on_gone_(std::move(on_gone)) {
  // Scale 1: logical and physical pixels are the same.
  state_.title = options_.title;
  state_.inner_size = state_.outer_size = physical(options_.inner_size);
  if (options_.position) {
    state_.inner_position = state_.outer_position = {static_cast<std::int32_t>(std::lround(options_.position->x)),
                                                     static_cast<std::int32_t>(std::lround(options_.position->y))};
  }
  state_.visible = options_.visible;
  // A window made hidden does not start focused, even when focus was asked for.
  state_.focused = options_.visible && options_.focus;
  state_.maximized = options_.maximized;
  state_.fullscreen = options_.fullscreen;
  state_.resizable = options_.resizable;
  state_.decorated = options_.decorations;
  state_.closable = options_.closable;
  state_.always_on_top = options_.always_on_top;
  state_.maximizable = options_.maximizable;
  state_.minimizable = options_.minimizable;
  // Comes last because it needs the inner size set above. Later edits through state() do not
  // resize the web view.
  webview_.set_geometry({}, state_.inner_size);
}

FakeWindow::~FakeWindow() {
  *alive_ = false;
  // Runs while the members still exist, so the callback can read the window it is given.
  if (on_gone_) on_gone_(this);
}

void FakeWindow::toggle_maximize() {
  state_.maximized = !state_.maximized;
}

void FakeWindow::request_close() {
  if (destroyed_) return;
  // The task shares the flag because it may outlive the window. The flag is tested first, since
  // reading destroyed_ goes through this.
  loop_.post([this, alive = alive_] {
    if (*alive && !destroyed_) deliver({.kind = WindowEventKind::close_requested});
  });
}

void FakeWindow::destroy() {
  if (destroyed_) return;
  // Set before the event goes out, so a handler that calls destroy() again returns at once instead
  // of reporting twice.
  destroyed_ = true;
  webview_.detach();
  state_.visible = false;
  deliver({.kind = WindowEventKind::destroyed});
}

void FakeWindow::set_menu_bar(MenuDescription menu, MenuActivationHandler on_activate) {
  menu_bar_ = std::move(menu);
  menu_bar_handler_ = std::move(on_activate);
}

bool FakeWindow::popup_menu(MenuDescription menu, std::optional<LogicalPosition> position,
                            MenuActivationHandler on_activate) {
  if (destroyed_) return false;
  popups_.push_back({std::move(menu), position, std::move(on_activate)});
  return true;
}

void FakeWindow::deliver(const WindowEvent& event) {
  if (on_event_) on_event_(event);
}

bool FakeWindow::activate_menu_bar_item(std::uint64_t token, bool checked) {
  if (!menu_bar_ || !menu_bar_handler_) return false;
  // The token is passed on without being looked up in the menu, so true means only that the
  // handler was called.
  menu_bar_handler_({.window_label = options_.label, .token = token, .checked = checked});
  return true;
}

bool FakeWindow::activate_popup_item(std::uint64_t token, bool checked) {
  // The chosen pop-up stays in the list and can be activated again until a newer one is shown.
  if (popups_.empty() || !popups_.back().on_activate) return false;
  // The handler may show the next pop-up; call a copy.
  const MenuActivationHandler handler = popups_.back().on_activate;
  handler({.window_label = options_.label, .token = token, .checked = checked});
  return true;
}

}  // namespace nuvri::platform::fake
