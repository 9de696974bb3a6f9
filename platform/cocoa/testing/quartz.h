#pragma once
// What the probe's Objective-C++ files share: the Quartz event declarations
// (the SDK's on macOS, the Linux check's own elsewhere), and conversions
// between AppKit's screen space (points from the bottom left of the primary
// screen), Quartz's (points from its top left) and ScreenPoint (physical
// pixels from its top left, as Window::inner_position counts them).
#import <AppKit/AppKit.h>

#if defined(__APPLE__)
#import <CoreGraphics/CoreGraphics.h>
#else
#import "platform/cocoa/testing/linux_check/probe_compat.h"
#endif

#include <cmath>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testing/probe.h"

namespace nuvri::platform::testing::appkit {

inline NSScreen* primary_ns_screen() { return NSScreen.screens.firstObject; }
inline CGFloat primary_height() { return primary_ns_screen().frame.size.height; }
inline CGFloat pixels_per_point() { return primary_ns_screen().backingScaleFactor; }

inline int to_pixels(CGFloat points) { return static_cast<int>(std::lround(points * pixels_per_point())); }

// An AppKit screen rectangle as a ScreenRect (its top left corner first).
inline ScreenRect screen_rect(NSRect rect) {
  return {to_pixels(rect.origin.x), to_pixels(primary_height() - rect.origin.y - rect.size.height),
          to_pixels(rect.size.width), to_pixels(rect.size.height)};
}

// A ScreenPoint as Quartz's events take it.
inline CGPoint quartz_point(ScreenPoint point) {
  const CGFloat scale = pixels_per_point();
  return CGPoint{static_cast<CGFloat>(point.x) / scale, static_cast<CGFloat>(point.y) / scale};
}

// Where the pointer is, as a ScreenPoint.
inline ScreenPoint pointer_location() {
  const NSPoint at = NSEvent.mouseLocation;
  return {to_pixels(at.x), to_pixels(primary_height() - at.y)};
}

// Types text into whatever has the keyboard focus, a character at a time,
// whatever the keyboard layout (the events carry the characters).
void type_text(const std::string& text);

}  // namespace nuvri::platform::testing::appkit
