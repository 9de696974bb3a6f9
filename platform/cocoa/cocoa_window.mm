#import <AppKit/AppKit.h>

#include "platform/cocoa/cocoa_window.h"

#include "platform/cocoa/cocoa_desktop.h"
#import "platform/cocoa/cocoa_web_strings.h"
#include "platform/common/screen_geometry.h"

using nuvri::platform::cocoa::CocoaWindow;

// Hands the window's notices to its C++ object; weakly tied to it, because
// the window may outlive the object by a turn while AppKit finishes a close.
@interface NuvriWindowDelegate : NSObject <NSWindowDelegate>
- (instancetype)initWithOwner:(CocoaWindow*)owner;
- (void)forgetOwner;
@end

// A window without a title bar still takes the keyboard: AppKit's own
// borderless windows never become key.
@interface NuvriWindow : NSWindow
@end

@implementation NuvriWindow
- (BOOL)canBecomeKeyWindow {
  return YES;
}
- (BOOL)canBecomeMainWindow {
  return YES;
}
@end

namespace nuvri::platform::cocoa {
namespace {

// The application's effective appearance, which AppKit documents as
// observable with key-value observing (macOS 10.14 on); a window that sets no
// appearance of its own, as these do not, follows it.
void* const appearance_context = const_cast<char*>("nuvri-application-appearance");

Theme theme_of(NSWindow* window) {
  if (@available(macOS 10.14, *)) {
    NSAppearanceName best = [window.effectiveAppearance
        bestMatchFromAppearancesWithNames:@[ NSAppearanceNameAqua, NSAppearanceNameDarkAqua ]];
    return [best isEqualToString:NSAppearanceNameDarkAqua] ? Theme::dark : Theme::light;
  }
  // Systems before 10.14 have no dark appearance.
  return Theme::light;
}

NSWindowStyleMask style_of(const WindowOptions& options) {
  NSWindowStyleMask style = options.decorations ? NSWindowStyleMaskTitled : NSWindowStyleMaskBorderless;
  if (options.decorations && options.closable) style |= NSWindowStyleMaskClosable;
  if (options.decorations && options.minimizable) style |= NSWindowStyleMaskMiniaturizable;
  if (options.resizable) style |= NSWindowStyleMaskResizable;
  return style;
}

double scale_of(NSWindow* window) { return window ? window.backingScaleFactor : 1; }

}  // namespace

MenuWindows<CocoaWindow>& menu_windows() {
  static MenuWindows<CocoaWindow> windows;
  return windows;
}

CocoaWindow::CocoaWindow(EventLoop& loop, WindowOptions window, WebViewOptions webview, WindowEventHandler on_event)
    : options_(std::move(window)), on_event_(std::move(on_event)) {
  const NSRect content = NSMakeRect(0, 0, options_.inner_size.width, options_.inner_size.height);
  window_ = [[NuvriWindow alloc] initWithContentRect:content
                                           styleMask:style_of(options_)
                                             backing:NSBackingStoreBuffered
                                               defer:NO];
  // The shell owns the window: AppKit must not release it on close.
  window_.releasedWhenClosed = NO;
  // One window per tab bar is not this program's: no automatic tabs.
  window_.tabbingMode = NSWindowTabbingModeDisallowed;
  window_.title = ns_string(options_.title);
  if (options_.min_inner_size) {
    window_.contentMinSize = NSMakeSize(options_.min_inner_size->width, options_.min_inner_size->height);
  }
  if (options_.max_inner_size) {
    window_.contentMaxSize = NSMakeSize(options_.max_inner_size->width, options_.max_inner_size->height);
  }
  if (!options_.maximizable) [[window_ standardWindowButton:NSWindowZoomButton] setEnabled:NO];
  if (options_.always_on_top) window_.level = NSFloatingWindowLevel;
  // Full screen in a space of its own, as the green button and Ctrl+Cmd+F give it.
  if (options_.resizable) window_.collectionBehavior |= NSWindowCollectionBehaviorFullScreenPrimary;
  // A window's icon and a task bar entry have no place on macOS: the Dock
  // shows the application's icon, from its bundle.

  if (options_.position) {
    // Logical points from the top left of the primary screen.
    const double bottom = bottom_from_top(options_.position->y, window_.frame.size.height, primary_screen_height());
    [window_ setFrameOrigin:NSMakePoint(options_.position->x, bottom)];
  } else if (options_.center) {
    [window_ center];
  }

  const bool take_drags = webview.drag_drop;
  webview_ = std::make_unique<CocoaWebView>(loop, std::move(webview));
  if (take_drags) webview_->set_window_event_handler([this](const WindowEvent& event) { emit(event); });
  window_.contentView = webview_->view();
  // The keyboard goes to the page from the start, as a click into it would
  // give it: the sign-in field takes typing at once.
  window_.initialFirstResponder = webview_->view();
  [window_ makeFirstResponder:webview_->view()];

  delegate_ = [[NuvriWindowDelegate alloc] initWithOwner:this];
  window_.delegate = delegate_;
  [NSApp addObserver:delegate_
          forKeyPath:@"effectiveAppearance"
             options:NSKeyValueObservingOptionNew
             context:appearance_context];
  last_scale_ = scale_of(window_);
  last_theme_ = theme_of(window_);
  menu_windows().add(this);

  if (options_.visible) {
    if (options_.focus) {
      [window_ makeKeyAndOrderFront:nil];
    } else {
      [window_ orderFront:nil];
    }
  }
  if (options_.maximized && ![window_ isZoomed]) [window_ zoom:nil];
  if (options_.fullscreen) [window_ toggleFullScreen:nil];
}

CocoaWindow::~CocoaWindow() {
  menu_windows().remove(this);
  [delegate_ forgetOwner];
  [NSApp removeObserver:delegate_ forKeyPath:@"effectiveAppearance" context:appearance_context];
  if (window_) {
    window_.delegate = nil;
    if (!closed_) {
      webview_->detach();
      [window_ close];
    }
  }
  // Whichever window is key now decides what the menu bar shows.
  show_key_window_menu();
}

std::string CocoaWindow::title() const {
  return text_of(native().title);
}

PhysicalSize CocoaWindow::inner_size() const {
  NSWindow* window = native();
  if (!window) return {};
  const NSRect content = [window contentRectForFrameRect:window.frame];
  return physical_size(content.size.width, content.size.height, scale_of(window));
}

PhysicalSize CocoaWindow::outer_size() const {
  NSWindow* window = native();
  if (!window) return {};
  return physical_size(window.frame.size.width, window.frame.size.height, scale_of(window));
}

PhysicalPosition CocoaWindow::inner_position() const {
  NSWindow* window = native();
  if (!window) return {};
  const NSRect content = [window contentRectForFrameRect:window.frame];
  return physical_top_left({content.origin.x, content.origin.y, content.size.width, content.size.height},
                           primary_screen_height(), scale_of(window));
}

PhysicalPosition CocoaWindow::outer_position() const {
  NSWindow* window = native();
  if (!window) return {};
  const NSRect frame = window.frame;
  return physical_top_left({frame.origin.x, frame.origin.y, frame.size.width, frame.size.height},
                           primary_screen_height(), scale_of(window));
}

double CocoaWindow::scale_factor() const { return scale_of(native()); }

Theme CocoaWindow::theme() const { return native() ? theme_of(native()) : last_theme_; }

bool CocoaWindow::is_focused() const { return [native() isKeyWindow]; }
bool CocoaWindow::is_visible() const { return [native() isVisible]; }
bool CocoaWindow::is_maximized() const { return [native() isZoomed]; }
bool CocoaWindow::is_minimized() const { return [native() isMiniaturized]; }
bool CocoaWindow::is_fullscreen() const { return (native().styleMask & NSWindowStyleMaskFullScreen) != 0; }
bool CocoaWindow::is_resizable() const { return (native().styleMask & NSWindowStyleMaskResizable) != 0; }
bool CocoaWindow::is_decorated() const { return (native().styleMask & NSWindowStyleMaskTitled) != 0; }
bool CocoaWindow::is_closable() const { return (native().styleMask & NSWindowStyleMaskClosable) != 0; }
bool CocoaWindow::is_always_on_top() const { return native() && native().level >= NSFloatingWindowLevel; }

std::optional<Monitor> CocoaWindow::current_monitor() const {
  NSScreen* screen = native().screen;
  if (screen == nil) return std::nullopt;
  return describe_monitor(screen);
}

bool CocoaWindow::is_maximizable() const {
  return is_resizable() && [[native() standardWindowButton:NSWindowZoomButton] isEnabled];
}
bool CocoaWindow::is_minimizable() const { return (native().styleMask & NSWindowStyleMaskMiniaturizable) != 0; }
bool CocoaWindow::is_enabled() const { return native() && !native().ignoresMouseEvents; }

void CocoaWindow::toggle_maximize() { [native() zoom:nil]; }

void CocoaWindow::toggle_full_screen() { [native() toggleFullScreen:nil]; }

void CocoaWindow::minimize() { [native() miniaturize:nil]; }

void CocoaWindow::toggle_devtools() {
  // The inspector stays off: the web view is made without it, and WebKit
  // offers no public call that opens it.
}

void CocoaWindow::request_close() {
  // What the close button does, also for a window that has none: a close
  // request, which the shell answers.
  if (native()) close_button_pressed();
}

void CocoaWindow::destroy() {
  // Inside the system's close question the answer is yes, and the system
  // closes the window once it has it.
  if (close_question_.take_as_answer()) return;
  if (NSWindow* window = native()) [window close];  // windowWillClose: reports it
}

void CocoaWindow::emit(WindowEvent event) const {
  if (on_event_) on_event_(event);
}

bool CocoaWindow::should_close() {
  return !closed_ && close_question_.ask([this] { close_button_pressed(); });
}

void CocoaWindow::close_button_pressed() { emit({.kind = WindowEventKind::close_requested}); }

void CocoaWindow::closed() {
  if (closed_) return;
  closed_ = true;
  webview_->detach();
  menu_windows().remove(this);
  emit({.kind = WindowEventKind::destroyed});
}

void CocoaWindow::became_key() {
  show_menu_in_bar();
  emit({.kind = WindowEventKind::focused});
}

void CocoaWindow::resigned_key() { emit({.kind = WindowEventKind::blurred}); }

void CocoaWindow::geometry_changed() {
  for (const WindowEvent& change : geometry_.report(inner_position(), inner_size())) emit(change);
}

void CocoaWindow::backing_changed() {
  const double scale = scale_factor();
  if (scale == last_scale_) return;
  last_scale_ = scale;
  emit({.kind = WindowEventKind::scale_factor_changed, .scale_factor = scale});
  // The same points are now other pixels.
  geometry_changed();
}

void CocoaWindow::appearance_changed() {
  const Theme now = theme();
  if (now == last_theme_) return;
  last_theme_ = now;
  emit({.kind = WindowEventKind::theme_changed, .theme = now});
}

}  // namespace nuvri::platform::cocoa

@implementation NuvriWindowDelegate {
  CocoaWindow* _owner;
}

- (instancetype)initWithOwner:(CocoaWindow*)owner {
  if ((self = [super init])) _owner = owner;
  return self;
}

- (void)forgetOwner {
  _owner = nullptr;
}

- (BOOL)windowShouldClose:(NSWindow*)sender {
  (void)sender;
  // The shell answers the request at once: yes when nothing held the window
  // back. No only when something did, which is when performClose: sounds
  // the system's alert.
  return _owner && _owner->should_close() ? YES : NO;
}

- (void)windowWillClose:(NSNotification*)notification {
  (void)notification;
  if (_owner) _owner->closed();
}

- (void)windowDidBecomeKey:(NSNotification*)notification {
  (void)notification;
  if (_owner) _owner->became_key();
}

- (void)windowDidResignKey:(NSNotification*)notification {
  (void)notification;
  if (_owner) _owner->resigned_key();
}

- (void)windowDidMove:(NSNotification*)notification {
  (void)notification;
  if (_owner) _owner->geometry_changed();
}

- (void)windowDidResize:(NSNotification*)notification {
  (void)notification;
  if (_owner) _owner->geometry_changed();
}

- (void)windowDidChangeBackingProperties:(NSNotification*)notification {
  (void)notification;
  if (_owner) _owner->backing_changed();
}

- (void)observeValueForKeyPath:(NSString*)keyPath
                      ofObject:(id)object
                        change:(NSDictionary<NSString*, id>*)change
                       context:(void*)context {
  if (context != nuvri::platform::cocoa::appearance_context) {
    [super observeValueForKeyPath:keyPath ofObject:object change:change context:context];
    return;
  }
  // Read on the next turn, once the window's own effective appearance, which
  // follows the application's, has caught up.
  dispatch_async(dispatch_get_main_queue(), ^{
    if (_owner) _owner->appearance_changed();
  });
}

@end
