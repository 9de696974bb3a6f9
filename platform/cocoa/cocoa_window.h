#pragma once
#import <AppKit/AppKit.h>

#include <memory>

#include "platform/cocoa/cocoa_webview.h"
#include "platform/common/close_requests.h"
#include "platform/common/geometry_reports.h"
#include "platform/common/menu_windows.h"
#include "platform/platform.h"

@class NuvriWindowDelegate;

namespace nuvri::platform::cocoa {

// An NSWindow whose content view is the web view. The close button reports a
// close request and never closes the window itself: the shell decides, and
// destroys the window when nothing holds it back.
class CocoaWindow final : public Window {
 public:
  CocoaWindow(EventLoop& loop, WindowOptions window, WebViewOptions webview, WindowEventHandler on_event);
  ~CocoaWindow() override;
  CocoaWindow(const CocoaWindow&) = delete;
  CocoaWindow& operator=(const CocoaWindow&) = delete;

  const std::string& label() const override { return options_.label; }
  WebView& webview() override { return *webview_; }

  std::string title() const override;
  PhysicalSize inner_size() const override;
  PhysicalSize outer_size() const override;
  PhysicalPosition inner_position() const override;
  PhysicalPosition outer_position() const override;
  double scale_factor() const override;
  Theme theme() const override;
  bool is_focused() const override;
  bool is_visible() const override;
  bool is_maximized() const override;
  bool is_minimized() const override;
  bool is_fullscreen() const override;
  bool is_resizable() const override;
  bool is_decorated() const override;
  bool is_closable() const override;
  bool is_always_on_top() const override;
  std::optional<Monitor> current_monitor() const override;
  bool is_maximizable() const override;
  bool is_minimizable() const override;
  bool is_enabled() const override;

  void toggle_maximize() override;
  void toggle_devtools() override;
  void request_close() override;
  void destroy() override;

  // Menus: defined in cocoa_menu.mm. macOS has one menu bar; a window with a
  // menu of its own shows it there while it is the key window.
  void set_menu_bar(MenuDescription menu, MenuActivationHandler on_activate) override;
  bool popup_menu(MenuDescription menu, std::optional<LogicalPosition> position,
                  MenuActivationHandler on_activate) override;
  // The window's own menu, or nil.
  NSMenu* own_menu() const { return own_menu_; }
  // Puts the window's own menu or the application's in the menu bar.
  void show_menu_in_bar() const;

  // The NSWindow; nil once it has closed.
  NSWindow* native() const { return closed_ ? nil : window_; }
  void toggle_full_screen();
  void minimize();

  // From the window's delegate. The system asks whether the window may
  // close (the close button, performClose:): true when the shell let it go,
  // and the system then closes it.
  bool should_close();
  void close_button_pressed();
  void closed();
  void became_key();
  void resigned_key();
  void geometry_changed();
  void backing_changed();
  void appearance_changed();

 private:
  void emit(WindowEvent event) const;

  WindowOptions options_;
  WindowEventHandler on_event_;
  NSWindow* window_ = nil;
  NuvriWindowDelegate* delegate_ = nil;
  std::unique_ptr<CocoaWebView> webview_;
  NSMenu* own_menu_ = nil;
  bool closed_ = false;
  CloseQuestion close_question_;
  GeometryReports geometry_;
  double last_scale_ = 1;
  Theme last_theme_ = Theme::light;
};

// The backend's windows alive now, in creation order, and the application's menu.
MenuWindows<CocoaWindow>& menu_windows();
// Puts the key window's menu in the menu bar: its own, or the application's.
void show_key_window_menu();

}  // namespace nuvri::platform::cocoa
