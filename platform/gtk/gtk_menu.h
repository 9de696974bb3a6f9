#pragma once
// What the GTK menus leave for others to read (the end-to-end tests' probe,
// platform/gtk/testing): the data each toolkit item carries, and the pop-up
// menu and About panel now open.
#include <gtk/gtk.h>

namespace nuvri::platform::gtk {

// On every item: its entry's id; on items with shortcuts, the toolkit's
// names of them, the shown one first; on items with a picture, a mark.
inline constexpr const char* kIdKey = "nuvri-menu-id";
inline constexpr const char* kAcceleratorsKey = "nuvri-menu-accelerators";
inline constexpr const char* kIconKey = "nuvri-menu-icon";

// The pop-up menu shown last, until it is destroyed; null otherwise.
GtkWidget* open_popup_menu();
// The About panel while it exists; null otherwise.
GtkWidget* open_about_panel();

}  // namespace nuvri::platform::gtk
