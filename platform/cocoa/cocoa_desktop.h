#pragma once
#import <AppKit/AppKit.h>

#include "platform/platform.h"

namespace nuvri::platform::cocoa {

// A screen as the platform interface describes monitors.
Monitor describe_monitor(NSScreen* screen);
// The height of the primary screen (the one with the menu bar), in points:
// AppKit's y axis starts at its bottom edge.
double primary_screen_height();

}  // namespace nuvri::platform::cocoa
