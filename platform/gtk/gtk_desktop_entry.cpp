#include "platform/gtk/gtk_desktop_entry.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

#include <optional>

#include "platform/menu.h"

namespace nuvri::platform {
namespace gtk {
namespace {

std::optional<DesktopEntryNames>& named_entry() {
  static std::optional<DesktopEntryNames> names;
  return names;
}

#ifdef GDK_WINDOWING_WAYLAND
// The toolkit gives a toplevel the id of a registered application as its
// app_id, else the program's name. The program registers none (that would
// claim a bus name and make it a single instance), and its program name
// stays the executable's because the engine names the website data
// directories after it; so the id goes on each toplevel's surface instead.
//
// Emission hooks of a run-first signal run after its class handler: here
// the toplevel's surface exists (made by the handler of "map", with the
// toolkit's app_id) and its first frame is not yet committed, so the
// compositor maps the window with the entry's id already in place.
gboolean on_map_emitted(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
  if (count == 0) return TRUE;
  GObject* instance = static_cast<GObject*>(g_value_get_object(&values[0]));
  if (!GTK_IS_WINDOW(instance) || gtk_window_get_window_type(GTK_WINDOW(instance)) != GTK_WINDOW_TOPLEVEL) {
    return TRUE;
  }
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(instance));
  if (surface && GDK_IS_WAYLAND_WINDOW(surface) && named_entry()) {
    gdk_wayland_window_set_application_id(surface, named_entry()->app_id().c_str());
  }
  return TRUE;
}
#endif

}  // namespace

const std::string& program_class() {
  static const std::string none;
  return named_entry() ? named_entry()->window_class : none;
}

void name_toplevels_after_desktop_entry() {
#ifdef GDK_WINDOWING_WAYLAND
  static bool hooked = false;
  if (hooked || !named_entry() || !GDK_IS_WAYLAND_DISPLAY(gdk_display_get_default())) return;
  hooked = true;
  // Every toplevel, whoever makes it: the About dialog, the file chooser and
  // the permission prompt are grouped with the program's windows too.
  g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, on_map_emitted, nullptr, nullptr);
#endif
}

}  // namespace gtk

void set_desktop_entry(const DesktopEntryNames& names) {
  if (gtk::named_entry()) return;
  gtk::named_entry() = names;
  // Named before the desktop connects, the class goes in as the toolkit
  // connects (create_desktop), so the client leader window carries it too.
  gdk_set_program_class(names.window_class.c_str());
}

}  // namespace nuvri::platform
