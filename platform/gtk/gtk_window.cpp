/*
 * Builds a GTK toplevel around one GtkWebView and converts between GTK's logical pixels and the
 * physical pixels reported to callers. The constructor applies the options, packs the web view
 * below the place for a menu bar, and only then connects signals and shows the window, so the
 * handlers find a complete object. GTK signals become WindowEvents that leave through emit().
 * on_destroy clears window_, and the queries and commands that use it check it first, so they give
 * empty values or do nothing once the window is gone.
 */
#include "platform/gtk/gtk_window.h"

#include <cmath>
#include <cstring>

#include "platform/glib/gobject_ptr.h"
#include "platform/gtk/gtk_desktop.h"

namespace nuvri::platform::gtk {
namespace {

// Rounds to the nearest integer, halves away from zero: 100.5 becomes 101, where a plain cast
// would give 100.
int to_int(double logical) { return static_cast<int>(std::lround(logical)); }

// The clamp matters because callers subtract the menu bar: a height of 20 under a 30-pixel bar at
// scale 2 is -20, which would turn into 4294967276 as an unsigned value.
std::uint32_t to_physical(int logical, int scale) { return static_cast<std::uint32_t>(std::max(0, logical * scale)); }

// Either sign is enough: the dark preference, or a theme name that ends in -dark, such as
// Adwaita-dark. g_object_get hands out a copy of the name, which is freed here.
Theme current_theme() {
  GtkSettings* settings = gtk_settings_get_default();
  gboolean prefer_dark = FALSE;
  gchar* theme_name = nullptr;
  g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name", &theme_name, nullptr);
  const bool dark_name = theme_name && g_str_has_suffix(theme_name, "-dark");
  g_free(theme_name);
  return prefer_dark || dark_name ? Theme::dark : Theme::light;
}

}  // namespace

GtkShellWindow::GtkShellWindow(EventLoop& loop, WindowOptions window, WebViewOptions webview,
                               WindowEventHandler on_event)
    : options_(std::move(window)), on_event_(std::move(on_event)) {
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  apply_window_options();
  place_window();
  set_icon();
  add_webview(loop, std::move(webview));
  connect_signals();
  show_as_asked();
}

// What the toplevel takes from its options before it is shown.
void GtkShellWindow::apply_window_options() {
  GtkWindow* gtk_window = GTK_WINDOW(window_);
  gtk_window_set_title(gtk_window, options_.title.c_str());
  gtk_window_set_default_size(gtk_window, to_int(options_.inner_size.width), to_int(options_.inner_size.height));
  gtk_window_set_resizable(gtk_window, options_.resizable);
  gtk_window_set_decorated(gtk_window, options_.decorations);
  gtk_window_set_deletable(gtk_window, options_.closable);
  gtk_window_set_keep_above(gtk_window, options_.always_on_top);
  gtk_window_set_skip_taskbar_hint(gtk_window, options_.skip_taskbar);
  gtk_window_set_accept_focus(gtk_window, options_.focus);
  limit_content_size();
}

// A position given wins over centring.
void GtkShellWindow::place_window() {
  GtkWindow* gtk_window = GTK_WINDOW(window_);
  if (options_.position) {
    gtk_window_move(gtk_window, to_int(options_.position->x), to_int(options_.position->y));
  } else if (options_.center) {
    gtk_window_set_position(gtk_window, GTK_WIN_POS_CENTER);
  }
}

void GtkShellWindow::set_icon() {
  if (!options_.icon) return;
  // Rows are tightly packed with 4 bytes per pixel, so an icon 32 pixels wide has a row length of
  // 128. The null destroy function means the pixbuf will not free the pixels.
  const IconPixels& icon = *options_.icon;
  // The pixels are static data: the pixbuf borrows them.
  const auto pixbuf = GObjectPtr<GdkPixbuf>::adopt(
      gdk_pixbuf_new_from_data(icon.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(icon.width),
                               static_cast<int>(icon.height), static_cast<int>(icon.width * 4), nullptr, nullptr));
  gtk_window_set_icon(GTK_WINDOW(window_), pixbuf.get());
}

// The web view fills the window below the menu bar, when there is one.
void GtkShellWindow::add_webview(EventLoop& loop, WebViewOptions webview) {
  // Read before the options are moved into the web view on the next line.
  const bool take_drags = webview.drag_drop;
  webview_ = std::make_unique<GtkWebView>(loop, std::move(webview));
  if (take_drags) {
    file_drops_ = std::make_unique<GtkFileDrops>(webview_->widget(), [this](const WindowEvent& event) { emit(event); });
  }
  // The minimum belongs to the content, so whatever else the window holds
  // (a menu bar) adds to it rather than eating into it.
  if (options_.min_inner_size) {
    gtk_widget_set_size_request(webview_->widget(), to_int(options_.min_inner_size->width),
                                to_int(options_.min_inner_size->height));
  }
  box_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  // The height is asked for on each position query, so a menu bar added or removed later is taken
  // into account.
  webview_->measure_top_inset_with([this] { return menu_bar_height(); });
  // Packed from the end with expand and fill, the web view takes the space that is left and the
  // start of the box stays free for the menu bar.
  gtk_box_pack_end(GTK_BOX(box_), webview_->widget(), TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window_), box_);
  // Comes last because the bar is placed in box_, which has to exist by then.
  show_application_menu();
}

void GtkShellWindow::connect_signals() {
  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
  g_signal_connect(window_, "focus-in-event", G_CALLBACK(on_focus_in), this);
  g_signal_connect(window_, "focus-out-event", G_CALLBACK(on_focus_out), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(on_configure), this);
  g_signal_connect_after(window_, "realize", G_CALLBACK(on_realize), this);
  g_signal_connect(window_, "notify::scale-factor", G_CALLBACK(on_scale_factor), this);
  // The settings object is shared by the whole process and outlives this window, so the destructor
  // has to disconnect these two handlers explicitly.
  g_signal_connect(gtk_settings_get_default(), "notify::gtk-application-prefer-dark-theme", G_CALLBACK(on_theme), this);
  g_signal_connect(gtk_settings_get_default(), "notify::gtk-theme-name", G_CALLBACK(on_theme), this);
}

void GtkShellWindow::show_as_asked() {
  GtkWindow* gtk_window = GTK_WINDOW(window_);
  // Asked for before showing, so the window can appear in that state. GTK remembers both requests
  // for a window that is not shown yet.
  if (options_.maximized) gtk_window_maximize(gtk_window);
  if (options_.fullscreen) gtk_window_fullscreen(gtk_window);
  if (!options_.visible) return;
  gtk_widget_show_all(window_);
  if (options_.focus) gtk_window_present(gtk_window);
}

// If GTK has already destroyed the window, window_ is null and on_destroy has done the teardown.
// Otherwise the handlers are disconnected first, so destroying the widget here does not run
// on_destroy and no destroyed event is sent from a half-destroyed object.
GtkShellWindow::~GtkShellWindow() {
  forget_menus();
  g_signal_handlers_disconnect_by_data(gtk_settings_get_default(), this);
  if (window_) {
    g_signal_handlers_disconnect_by_data(window_, this);
    webview_->detach();
    gtk_widget_destroy(window_);
  }
}

std::string GtkShellWindow::title() const {
  const char* text = window_ ? gtk_window_get_title(GTK_WINDOW(window_)) : nullptr;
  return text ? text : "";
}

// The maximum belongs to the content, as the minimum does; the hint is on the
// window, so it carries the menu bar's height on top.
void GtkShellWindow::limit_content_size() {
  if (!options_.max_inner_size) return;
  // GTK reads only the fields named by the mask, so the zeroed rest sets no limits. A maximum of
  // 800 by 600 with a 30-pixel menu bar becomes 800 by 630.
  GdkGeometry geometry{};
  geometry.max_width = to_int(options_.max_inner_size->width);
  geometry.max_height = to_int(options_.max_inner_size->height) + menu_bar_height();
  gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &geometry, GDK_HINT_MAX_SIZE);
}

// GTK's size covers the menu bar but not the window manager's frame. A window of 800 by 630 with a
// 30-pixel bar at scale 2 reports 1600 by 1200.
PhysicalSize GtkShellWindow::inner_size() const {
  if (!window_) return {};
  int width = 0;
  int height = 0;
  gtk_window_get_size(GTK_WINDOW(window_), &width, &height);
  height -= menu_bar_height();  // the content is the web view's area
  const int scale = gtk_widget_get_scale_factor(window_);
  return {to_physical(width, scale), to_physical(height, scale)};
}

PhysicalSize GtkShellWindow::outer_size() const {
  GdkWindow* gdk = window_ ? gtk_widget_get_window(window_) : nullptr;
  // Before the window is realized there is no GdkWindow to ask for a frame, so the inner size
  // stands in.
  if (!gdk) return inner_size();
  GdkRectangle frame;
  gdk_window_get_frame_extents(gdk, &frame);
  const int scale = gtk_widget_get_scale_factor(window_);
  return {to_physical(frame.width, scale), to_physical(frame.height, scale)};
}

PhysicalPosition GtkShellWindow::inner_position() const {
  GdkWindow* gdk = window_ ? gtk_widget_get_window(window_) : nullptr;
  if (!gdk) return {};
  int x = 0;
  int y = 0;
  // The origin is the top left corner of the window's own area on the screen, with the menu bar
  // inside it. Origin (100, 50) with a 30-pixel bar at scale 2 gives (200, 160). Positions are not
  // clamped, as they can be negative.
  gdk_window_get_origin(gdk, &x, &y);
  y += menu_bar_height();
  const int scale = gtk_widget_get_scale_factor(window_);
  return {x * scale, y * scale};
}

PhysicalPosition GtkShellWindow::outer_position() const {
  GdkWindow* gdk = window_ ? gtk_widget_get_window(window_) : nullptr;
  if (!gdk) return {};
  GdkRectangle frame;
  gdk_window_get_frame_extents(gdk, &frame);
  const int scale = gtk_widget_get_scale_factor(window_);
  return {frame.x * scale, frame.y * scale};
}

double GtkShellWindow::scale_factor() const { return window_ ? gtk_widget_get_scale_factor(window_) : 1.0; }

Theme GtkShellWindow::theme() const { return current_theme(); }

// Gives no flags before the window is realized and after it is destroyed, so the tests built on it
// answer false then.
GdkWindowState GtkShellWindow::state() const {
  GdkWindow* gdk = window_ ? gtk_widget_get_window(window_) : nullptr;
  return gdk ? gdk_window_get_state(gdk) : static_cast<GdkWindowState>(0);
}

bool GtkShellWindow::is_focused() const { return window_ && gtk_window_is_active(GTK_WINDOW(window_)); }
bool GtkShellWindow::is_visible() const { return window_ && gtk_widget_get_visible(window_); }
bool GtkShellWindow::is_maximized() const { return window_ && gtk_window_is_maximized(GTK_WINDOW(window_)); }
// This and the other tests on state() read what the windowing system has reported, so a request
// just made may not show yet.
bool GtkShellWindow::is_minimized() const { return (state() & GDK_WINDOW_STATE_ICONIFIED) != 0; }
bool GtkShellWindow::is_fullscreen() const { return (state() & GDK_WINDOW_STATE_FULLSCREEN) != 0; }
bool GtkShellWindow::is_resizable() const { return window_ && gtk_window_get_resizable(GTK_WINDOW(window_)); }
bool GtkShellWindow::is_decorated() const { return window_ && gtk_window_get_decorated(GTK_WINDOW(window_)); }
bool GtkShellWindow::is_closable() const { return window_ && gtk_window_get_deletable(GTK_WINDOW(window_)); }
bool GtkShellWindow::is_always_on_top() const { return (state() & GDK_WINDOW_STATE_ABOVE) != 0; }

std::optional<Monitor> GtkShellWindow::current_monitor() const {
  GdkWindow* gdk = window_ ? gtk_widget_get_window(window_) : nullptr;
  // A window that is not realized is on no monitor yet.
  if (!gdk) return std::nullopt;
  GdkMonitor* monitor = gdk_display_get_monitor_at_window(gdk_window_get_display(gdk), gdk);
  if (!monitor) return std::nullopt;
  return describe_monitor(monitor);
}

// GTK offers no getter for this or for minimizing, so the stored options answer. A window of fixed
// size does not count as maximizable; the call to is_resizable also covers a destroyed window.
bool GtkShellWindow::is_maximizable() const { return options_.maximizable && is_resizable(); }
bool GtkShellWindow::is_minimizable() const { return window_ && options_.minimizable; }
bool GtkShellWindow::is_enabled() const { return window_ && gtk_widget_get_sensitive(window_); }

void GtkShellWindow::toggle_devtools() {
  if (!window_) return;
  WebKitWebView* view = WEBKIT_WEB_VIEW(webview_->widget());
  // The inspector exists only for a web view created with developer extras.
  if (!webkit_settings_get_enable_developer_extras(webkit_web_view_get_settings(view))) return;
  WebKitWebInspector* inspector = webkit_web_view_get_inspector(view);
  if (!inspector) return;
  // An inspector with a web view attached is taken to be open, so the call closes it; otherwise it
  // is shown.
  if (webkit_web_inspector_get_web_view(inspector)) {
    webkit_web_inspector_close(inspector);
  } else {
    webkit_web_inspector_show(inspector);
  }
}

void GtkShellWindow::on_realize(GtkWidget* widget, gpointer self) {
  // GTK sets these hints itself only for a window that cannot be closed, and
  // it does so while realizing; running after it keeps that and adds ours.
  const auto* window = static_cast<GtkShellWindow*>(self);
  const WindowOptions& options = window->options_;
  if (options.maximizable && options.minimizable && options.closable) return;
  // With only maximizable off, the value is GDK_FUNC_ALL | GDK_FUNC_MAXIMIZE, which means
  // everything except maximizing. The early return leaves the hints untouched when there is
  // nothing to take away.
  unsigned removed = GDK_FUNC_ALL;
  if (!options.maximizable) removed |= GDK_FUNC_MAXIMIZE;
  if (!options.minimizable) removed |= GDK_FUNC_MINIMIZE;
  if (!options.closable) removed |= GDK_FUNC_CLOSE;
  // With GDK_FUNC_ALL set, the other bits name what the window manager leaves out.
  gdk_window_set_functions(gtk_widget_get_window(widget), static_cast<GdkWMFunction>(removed));
}

void GtkShellWindow::toggle_maximize() {
  if (!window_) return;
  if (is_maximized()) {
    gtk_window_unmaximize(GTK_WINDOW(window_));
  } else {
    gtk_window_maximize(GTK_WINDOW(window_));
  }
}

// Ends in on_delete, so this only sends close_requested; the window stays until destroy() is
// called.
void GtkShellWindow::request_close() {
  // The same path as the title bar's close button: a delete event.
  if (window_) gtk_window_close(GTK_WINDOW(window_));
}

// GTK emits the destroy signal during this call, so on_destroy runs and clears window_; a second
// call then does nothing.
void GtkShellWindow::destroy() {
  if (window_) gtk_widget_destroy(window_);
}

void GtkShellWindow::emit(WindowEvent event) const {
  if (on_event_) on_event_(event);
}

gboolean GtkShellWindow::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<GtkShellWindow*>(self)->emit({.kind = WindowEventKind::close_requested});
  return TRUE;  // the shell destroys the window itself when nothing holds it back
}

void GtkShellWindow::on_destroy(GtkWidget*, gpointer self) {
  auto* window = static_cast<GtkShellWindow*>(self);
  // GTK may emit destroy more than once for a widget, so the handlers go first to keep this from
  // running twice. The file drops are released before the web view they were built on is detached.
  g_signal_handlers_disconnect_by_data(window->window_, window);
  window->file_drops_.reset();
  window->webview_->detach();
  window->window_ = nullptr;
  // The box and the menu bar are children destroyed along with the window, so their pointers would
  // dangle.
  window->box_ = window->menu_bar_ = nullptr;
  window->accelerators_ = nullptr;
  // Sent last, when the queries already answer as for a window that is gone.
  window->emit({.kind = WindowEventKind::destroyed});
}

gboolean GtkShellWindow::on_focus_in(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<GtkShellWindow*>(self)->emit({.kind = WindowEventKind::focused});
  // FALSE lets GTK's own focus handling run after this; TRUE would stop it. The same holds for
  // on_focus_out.
  return FALSE;
}

gboolean GtkShellWindow::on_focus_out(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<GtkShellWindow*>(self)->emit({.kind = WindowEventKind::blurred});
  return FALSE;
}

gboolean GtkShellWindow::on_configure(GtkWidget*, GdkEventConfigure* event, gpointer self) {
  auto* window = static_cast<GtkShellWindow*>(self);
  const int scale = gtk_widget_get_scale_factor(window->window_);
  const PhysicalPosition position{event->x * scale, event->y * scale};
  // Follows the same rule as inner_size(): the menu bar is taken off before scaling. The event is
  // in logical pixels, so x 10 at scale 2 is reported as 20.
  const PhysicalSize size{to_physical(event->width, scale),
                          to_physical(event->height - window->menu_bar_height(), scale)};
  for (const WindowEvent& change : window->geometry_.report(position, size)) window->emit(change);
  // GTK's default handler still has to see this event to lay out the window at its new size.
  return FALSE;
}

void GtkShellWindow::on_scale_factor(GObject*, GParamSpec*, gpointer self) {
  auto* window = static_cast<GtkShellWindow*>(self);
  window->emit({.kind = WindowEventKind::scale_factor_changed, .scale_factor = window->scale_factor()});
}

// Connected to both theme settings, so a switch that changes both sends two events, each with the
// theme as it reads at that moment.
void GtkShellWindow::on_theme(GObject*, GParamSpec*, gpointer self) {
  static_cast<GtkShellWindow*>(self)->emit({.kind = WindowEventKind::theme_changed, .theme = current_theme()});
}

}  // namespace nuvri::platform::gtk
