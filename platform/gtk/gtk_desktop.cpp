#include "platform/gtk/gtk_desktop.h"

#include <errno.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <string>

#include "platform/gtk/gtk_desktop_entry.h"
#include "platform/gtk/gtk_event_loop.h"
#include "platform/gtk/gtk_web_context.h"
#include "platform/gtk/gtk_web_process_module.h"
#include "platform/gtk/gtk_window.h"

namespace nuvri::platform {

std::string_view platform_name() { return "linux"; }

namespace gtk {

Monitor describe_monitor(GdkMonitor* monitor) {
  GdkRectangle geometry;
  gdk_monitor_get_geometry(monitor, &geometry);
  const int scale = gdk_monitor_get_scale_factor(monitor);
  Monitor result;
  if (const char* model = gdk_monitor_get_model(monitor)) result.name = model;
  result.size = {static_cast<std::uint32_t>(std::max(0, geometry.width * scale)),
                 static_cast<std::uint32_t>(std::max(0, geometry.height * scale))};
  result.position = {geometry.x * scale, geometry.y * scale};
  result.scale_factor = scale;
  GdkRectangle work_area;
  gdk_monitor_get_workarea(monitor, &work_area);
  result.work_area = Monitor::Area{
      .position = {work_area.x * scale, work_area.y * scale},
      .size = {static_cast<std::uint32_t>(std::max(0, work_area.width * scale)),
               static_cast<std::uint32_t>(std::max(0, work_area.height * scale))},
  };
  return result;
}

namespace {

class GtkDesktop final : public Desktop {
 public:
  EventLoop& event_loop() override { return loop_; }

  std::expected<std::unique_ptr<Window>, std::string> create_window(WindowOptions window, WebViewOptions webview,
                                                                     WindowEventHandler on_event) override {
    return std::make_unique<GtkShellWindow>(loop_, std::move(window), std::move(webview), std::move(on_event));
  }

  std::vector<Monitor> monitors() const override {
    std::vector<Monitor> result;
    GdkDisplay* display = gdk_display_get_default();
    const int count = gdk_display_get_n_monitors(display);
    for (int i = 0; i < count; ++i) result.push_back(describe_monitor(gdk_display_get_monitor(display, i)));
    return result;
  }

  std::optional<Monitor> primary_monitor() const override {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    // X servers without RandR primaries report none; the first monitor stands in.
    if (!monitor && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
    if (!monitor) return std::nullopt;
    return describe_monitor(monitor);
  }

  PhysicalPosition cursor_position() const override {
    GdkDisplay* display = gdk_display_get_default();
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
    int x = 0;
    int y = 0;
    GdkScreen* screen = nullptr;
    gdk_device_get_position(pointer, &screen, &x, &y);
    GdkMonitor* monitor = gdk_display_get_monitor_at_point(display, x, y);
    const int scale = monitor ? gdk_monitor_get_scale_factor(monitor) : 1;
    return {x * scale, y * scale};
  }

 private:
  GtkEventLoop loop_;
};

}  // namespace
}  // namespace gtk

std::expected<std::unique_ptr<Desktop>, std::string> create_desktop() {
  // The toolkit's loop, windows and menus belong to the process's first thread.
  if (getpid() != gettid()) return std::unexpected(std::string("the event loop must be created on the main thread"));
  // The class goes in as the toolkit's own option: it stamps the class on
  // the client leader window while it connects, and sets it from the
  // program's file name unless told otherwise. The program's own arguments
  // are never read.
  // The program's name stays the executable's, as with no options at all.
  std::string name = g_get_prgname() ? g_get_prgname() : program_invocation_short_name;
  std::string class_option = "--class=" + gtk::program_class();
  std::array<char*, 3> arguments{name.data(), class_option.data(), nullptr};
  int count = gtk::program_class().empty() ? 1 : 2;
  char** argv = arguments.data();
  if (!gtk_init_check(&count, &argv)) return std::unexpected(std::string("cannot open the display"));
  gtk::name_toplevels_after_desktop_entry();
  // Without the extension no posted message could name its document.
  auto extension = gtk::web_process_module_dir();
  if (!extension) return std::unexpected(std::move(extension.error()));
  gtk::load_web_process_extension(*extension);
  return std::make_unique<gtk::GtkDesktop>();
}

}  // namespace nuvri::platform
