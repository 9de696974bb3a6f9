#import <AppKit/AppKit.h>

#include "platform/cocoa/cocoa_application.h"
#include "platform/cocoa/cocoa_desktop.h"
#include "platform/cocoa/cocoa_event_loop.h"
#import "platform/cocoa/cocoa_web_strings.h"
#include "platform/cocoa/cocoa_window.h"
#include "platform/common/screen_geometry.h"

namespace nuvri::platform {

std::string_view platform_name() { return "macos"; }

namespace cocoa {
namespace {

PointRect point_rect(NSRect rect) {
  return {.x = rect.origin.x, .y = rect.origin.y, .width = rect.size.width, .height = rect.size.height};
}

std::optional<std::string> screen_name(NSScreen* screen) {
  if (@available(macOS 10.15, *)) {
    NSString* name = screen.localizedName;
    if (name.length > 0) return text_of(name);
  }
  // Older systems name no screens.
  return std::nullopt;
}

}  // namespace

double primary_screen_height() {
  NSArray<NSScreen*>* screens = [NSScreen screens];
  return screens.count > 0 ? screens.firstObject.frame.size.height : 0;
}

Monitor describe_monitor(NSScreen* screen) {
  return describe_screen(
      ScreenGeometry{
          .name = screen_name(screen),
          .frame = point_rect(screen.frame),
          .visible_frame = point_rect(screen.visibleFrame),
          .backing_scale = screen.backingScaleFactor,
      },
      primary_screen_height());
}

namespace {

class CocoaDesktop final : public Desktop {
 public:
  EventLoop& event_loop() override { return loop_; }

  std::expected<std::unique_ptr<Window>, std::string> create_window(WindowOptions window, WebViewOptions webview,
                                                                     WindowEventHandler on_event) override {
    return std::make_unique<CocoaWindow>(loop_, std::move(window), std::move(webview), std::move(on_event));
  }

  std::vector<Monitor> monitors() const override {
    std::vector<Monitor> result;
    for (NSScreen* screen in [NSScreen screens]) result.push_back(describe_monitor(screen));
    return result;
  }

  std::optional<Monitor> primary_monitor() const override {
    // The first screen is the one with the menu bar.
    NSScreen* primary = [NSScreen screens].firstObject;
    if (primary == nil) return std::nullopt;
    return describe_monitor(primary);
  }

  PhysicalPosition cursor_position() const override {
    const NSPoint location = [NSEvent mouseLocation];
    // In the pixels of the screen the pointer is on.
    double scale = 1;
    for (NSScreen* screen in [NSScreen screens]) {
      if (NSMouseInRect(location, screen.frame, NO)) scale = screen.backingScaleFactor;
    }
    return physical_point(location.x, location.y, primary_screen_height(), scale);
  }

 private:
  CocoaEventLoop loop_;
};

// Lives as long as the application: NSApp holds its delegate weakly.
NuvriApplicationDelegate* application_delegate() {
  static NuvriApplicationDelegate* delegate = [[NuvriApplicationDelegate alloc] init];
  return delegate;
}

}  // namespace
}  // namespace cocoa

std::expected<std::unique_ptr<Desktop>, std::string> create_desktop() {
  // AppKit's application, windows and menus belong to the main thread.
  if (![NSThread isMainThread]) {
    return std::unexpected(std::string("the event loop must be created on the main thread"));
  }
  @autoreleasepool {
    // The first call makes NSApp, of the backend's own class.
    NSApplication* application = [NuvriApplication sharedApplication];
    if (![application isKindOfClass:[NuvriApplication class]]) {
      return std::unexpected(std::string("the application object was made before the desktop"));
    }
    application.delegate = cocoa::application_delegate();
  }
  return std::make_unique<cocoa::CocoaDesktop>();
}

}  // namespace nuvri::platform
