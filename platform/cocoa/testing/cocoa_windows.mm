// This process's windows as AppKit shows them: every window of NSApp that
// is on the screen, named by its window number.
#import "platform/cocoa/testing/quartz.h"

#include <chrono>
#include <string>
#include <vector>

namespace nuvri::platform::testing {
namespace {

NSWindow* window_numbered(std::uintptr_t handle) {
  return [NSApp windowWithWindowNumber:static_cast<NSInteger>(handle)];
}

std::string title_of(NSWindow* window) {
  const char* title = window.title.UTF8String;
  return title ? title : "";
}

}  // namespace

std::vector<ShownWindow> shown_windows() {
  std::vector<ShownWindow> shown;
  for (NSWindow* window in NSApp.windows) {
    if (!window.isVisible || window.isMiniaturized || window.windowNumber <= 0) continue;
    shown.push_back({.handle = static_cast<std::uintptr_t>(window.windowNumber),
                     .title = title_of(window),
                     .frame = appkit::screen_rect([window contentRectForFrameRect:window.frame])});
  }
  return shown;
}

bool activate(EventLoop& loop, const ShownWindow& shown) {
  NSWindow* window = window_numbered(shown.handle);
  if (window == nil) return false;
  // Deprecated in macOS 14 for -activate (14 and later only); this one call
  // brings the application forward on every system the tests run on.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-declarations"
  [NSApp activateIgnoringOtherApps:YES];
#pragma clang diagnostic pop
  [window makeKeyAndOrderFront:nil];
  return loop.run_until([&] { return has_keyboard_focus(shown); }, std::chrono::seconds(10));
}

bool has_keyboard_focus(const ShownWindow& shown) {
  NSWindow* window = window_numbered(shown.handle);
  return window != nil && NSApp.isActive && window.isKeyWindow;
}

void press_close_button(const ShownWindow& shown) {
  // What a click on the close button does, the button's highlight included.
  [window_numbered(shown.handle) performClose:nil];
}

}  // namespace nuvri::platform::testing
