#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/fake/fake_webview.h"
#include "platform/platform.h"

namespace nuvri::platform::fake {

// What a fake window answers when the shell asks about it; a test changes
// it freely (no event follows: deliver one for that).
struct FakeWindowState {
  std::string title;
  PhysicalSize inner_size;
  PhysicalSize outer_size;
  PhysicalPosition inner_position;
  PhysicalPosition outer_position;
  double scale_factor = 1;
  Theme theme = Theme::light;
  bool focused = false;
  bool visible = true;
  bool maximized = false;
  bool minimized = false;
  bool fullscreen = false;
  bool resizable = true;
  bool decorated = true;
  bool closable = true;
  bool always_on_top = false;
  bool maximizable = true;
  bool minimizable = true;
  bool enabled = true;
  std::optional<Monitor> monitor;
};

struct ShownPopup {
  MenuDescription menu;
  std::optional<LogicalPosition> position;
  MenuActivationHandler on_activate;
};

// A window with no windowing system: it records what the shell asks of it
// and lets a test deliver what the window system would report. As on a real
// desktop, a close request comes back as a close_requested event on a later
// turn of the loop, and destroy() reports destroyed at once.
class FakeWindow final : public Window {
 public:
  FakeWindow(FakeEventLoop& loop, WindowOptions window, WebViewOptions webview, WindowEventHandler on_event,
             std::function<void(FakeWindow*)> on_gone);
  ~FakeWindow() override;
  FakeWindow(const FakeWindow&) = delete;
  FakeWindow& operator=(const FakeWindow&) = delete;

  const std::string& label() const override { return options_.label; }
  WebView& webview() override { return webview_; }
  FakeWebView& fake_webview() { return webview_; }

  std::string title() const override { return state_.title; }
  PhysicalSize inner_size() const override { return state_.inner_size; }
  PhysicalSize outer_size() const override { return state_.outer_size; }
  PhysicalPosition inner_position() const override { return state_.inner_position; }
  PhysicalPosition outer_position() const override { return state_.outer_position; }
  double scale_factor() const override { return state_.scale_factor; }
  Theme theme() const override { return state_.theme; }
  bool is_focused() const override { return state_.focused; }
  bool is_visible() const override { return state_.visible; }
  bool is_maximized() const override { return state_.maximized; }
  bool is_minimized() const override { return state_.minimized; }
  bool is_fullscreen() const override { return state_.fullscreen; }
  bool is_resizable() const override { return state_.resizable; }
  bool is_decorated() const override { return state_.decorated; }
  bool is_closable() const override { return state_.closable; }
  bool is_always_on_top() const override { return state_.always_on_top; }
  std::optional<Monitor> current_monitor() const override { return state_.monitor; }
  bool is_maximizable() const override { return state_.maximizable; }
  bool is_minimizable() const override { return state_.minimizable; }
  bool is_enabled() const override { return state_.enabled; }

  void toggle_maximize() override;
  void toggle_devtools() override {}
  void request_close() override;
  void destroy() override;

  void set_menu_bar(MenuDescription menu, MenuActivationHandler on_activate) override;
  bool popup_menu(MenuDescription menu, std::optional<LogicalPosition> position,
                  MenuActivationHandler on_activate) override;

  // What the shell made the window with, and asked of it since.
  const WindowOptions& options() const { return options_; }
  FakeWindowState& state() { return state_; }
  bool destroyed() const { return destroyed_; }
  const std::optional<MenuDescription>& menu_bar() const { return menu_bar_; }

  // As the window system: reports the event to the shell.
  void deliver(const WindowEvent& event);
  // As the user: chooses the item with this token in the window's own menu
  // bar, or in the pop-up menu shown last. False when there is none.
  bool activate_menu_bar_item(std::uint64_t token, bool checked = false);
  bool activate_popup_item(std::uint64_t token, bool checked = false);

 private:
  FakeEventLoop& loop_;
  WindowOptions options_;
  FakeWebView webview_;
  WindowEventHandler on_event_;
  std::function<void(FakeWindow*)> on_gone_;
  // Tells a close request posted earlier that the window has gone since.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  FakeWindowState state_;
  bool destroyed_ = false;
  std::optional<MenuDescription> menu_bar_;
  MenuActivationHandler menu_bar_handler_;
  std::vector<ShownPopup> popups_;
};

}  // namespace nuvri::platform::fake
