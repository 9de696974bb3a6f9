#pragma once
#include <gtk/gtk.h>

#include "platform/platform.h"

namespace nuvri::platform::gtk {

// Physical monitor description from a GDK monitor (GDK reports logical
// geometry; pages get device pixels).
Monitor describe_monitor(GdkMonitor* monitor);

}  // namespace nuvri::platform::gtk
