#pragma once
#include <gtk/gtk.h>

#include <memory>

#include "platform/common/geometry_reports.h"
#include "platform/gtk/gtk_drag.h"
#include "platform/gtk/gtk_webview.h"
#include "platform/platform.h"

namespace nuvri::platform::gtk {

// A toplevel GtkWindow holding one web view. Close requests (the close button,
// the window manager) are reported, never acted on here: the shell decides
// whether to destroy the window.
class GtkShellWindow final : public Window {
 public:
  GtkShellWindow(EventLoop& loop, WindowOptions window, WebViewOptions webview, WindowEventHandler on_event);
  ~GtkShellWindow() override;
  GtkShellWindow(const GtkShellWindow&) = delete;
  GtkShellWindow& operator=(const GtkShellWindow&) = delete;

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

  // Menus: defined in gtk_menu.cpp.
  void set_menu_bar(MenuDescription menu, MenuActivationHandler on_activate) override;
  bool popup_menu(MenuDescription menu, std::optional<LogicalPosition> position,
                  MenuActivationHandler on_activate) override;
  // Shows the application's menu bar, unless the window has one of its own.
  void show_application_menu();
  GtkWidget* toplevel() const { return window_; }
  GtkWidget* web_widget() const { return webview_->widget(); }
  // The height (logical) the menu bar takes above the web view; 0 without one.
  int menu_bar_height() const;
  GtkWidget* menu_bar() const { return menu_bar_; }

 private:
  // The constructor's steps, in their order.
  void apply_window_options();
  void place_window();
  void set_icon();
  void add_webview(EventLoop& loop, WebViewOptions webview);
  void connect_signals();
  void show_as_asked();
  // Sets the window's maximum to the content's plus the menu bar.
  void limit_content_size();
  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
  static void on_destroy(GtkWidget*, gpointer self);
  static gboolean on_focus_in(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_focus_out(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_configure(GtkWidget*, GdkEventConfigure* event, gpointer self);
  static void on_scale_factor(GObject*, GParamSpec*, gpointer self);
  static void on_theme(GObject*, GParamSpec*, gpointer self);
  static void on_realize(GtkWidget*, gpointer self);
  GdkWindowState state() const;
  void emit(WindowEvent event) const;

  WindowOptions options_;
  WindowEventHandler on_event_;
  GtkWidget* window_ = nullptr;  // owned by GTK's toplevel list until destroyed
  std::unique_ptr<GtkWebView> webview_;
  // The menu bar sits above the web view in box_; the accelerator group
  // holds the bar's shortcuts.
  void show_menu_bar(const MenuDescription& menu, std::shared_ptr<const MenuActivationHandler> on_activate);
  void forget_menus();
  GtkWidget* box_ = nullptr;
  GtkWidget* menu_bar_ = nullptr;
  GtkAccelGroup* accelerators_ = nullptr;  // the bar's, added to the window
  bool own_menu_bar_ = false;
  std::unique_ptr<GtkFileDrops> file_drops_;  // with dragDropEnabled
  GeometryReports geometry_;
};

}  // namespace nuvri::platform::gtk
