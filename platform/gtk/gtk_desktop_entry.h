#pragma once
// The desktop entry the program's windows name (platform/common/desktop_entry.h)
// as GTK carries it: the class of X11 windows through the toolkit's program
// class, the app_id of Wayland toplevels set on each toplevel as it maps.
#include <string>

namespace nuvri::platform::gtk {

// The class the program's X11 windows carry, once the entry is named; empty until then.
const std::string& program_class();

// On a Wayland display, makes every toplevel the program maps (its windows
// and the toolkit's dialogs alike) name the entry as its app_id. Called once
// the display is open.
void name_toplevels_after_desktop_entry();

}  // namespace nuvri::platform::gtk
