#pragma once
#include <gtk/gtk.h>

#include "platform/platform.h"

namespace nuvri::platform::gtk {

// Physical monitor description from a GDK monitor (GDK reports logical
// geometry; pages get device pixels).
Monitor describe_monitor(GdkMonitor* monitor);

// The class the program's windows carry (WM_CLASS), once the application is
// named; empty until then.
std::string& program_class();

}  // namespace nuvri::platform::gtk
