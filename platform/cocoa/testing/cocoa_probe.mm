// The AppKit side of the probe: the web view on the screen, the panels and
// alerts this process shows, and what WKWebView offers for capture.
#import "platform/cocoa/testing/quartz.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/cocoa/cocoa_webview.h"

namespace nuvri::platform::testing {
namespace {

std::string text_of(NSString* text) {
  const char* bytes = text.UTF8String;
  return bytes ? bytes : "";
}

// A dialog is a panel on the screen or a sheet on a window.
bool is_dialog(NSWindow* window) {
  return window.isVisible && ([window isKindOfClass:[NSPanel class]] || window.sheetParent != nil);
}

bool is_modal(NSWindow* window) { return NSApp.modalWindow == window || window.sheetParent != nil; }

NSOpenPanel* visible_open_panel() {
  for (NSWindow* window in NSApp.windows) {
    if (window.isVisible && [window isKindOfClass:[NSOpenPanel class]]) return static_cast<NSOpenPanel*>(window);
  }
  return nil;
}

void collect_views(NSView* view, NSMutableArray<NSView*>* into) {
  [into addObject:view];
  for (NSView* child in view.subviews) collect_views(child, into);
}

// An alert's panel: a dialog that is not a file panel and has a default
// button (Return presses it), as every alert has and the About panel has not.
NSWindow* visible_alert() {
  for (NSWindow* window in NSApp.windows) {
    if (!is_dialog(window) || [window isKindOfClass:[NSSavePanel class]] || window.contentView == nil) continue;
    NSMutableArray<NSView*>* views = [NSMutableArray array];
    collect_views(window.contentView, views);
    for (NSView* view in views) {
      if ([view isKindOfClass:[NSButton class]] &&
          [static_cast<NSButton*>(view).keyEquivalent isEqualToString:@"\r"]) {
        return window;
      }
    }
  }
  return nil;
}

// The alert's message: the text it shows in bold, above the informative text.
std::string message_of(NSWindow* alert) {
  NSMutableArray<NSView*>* views = [NSMutableArray array];
  collect_views(alert.contentView, views);
  std::optional<std::string> first;
  for (NSView* view in views) {
    if (![view isKindOfClass:[NSTextField class]]) continue;
    NSTextField* field = static_cast<NSTextField*>(view);
    if (field.isEditable || field.stringValue.length == 0) continue;
    if (([[NSFontManager sharedFontManager] traitsOfFont:field.font] & NSBoldFontMask) != 0) {
      return text_of(field.stringValue);
    }
    if (!first) first = text_of(field.stringValue);
  }
  return first.value_or("");
}

bool is_open_in(NSOpenPanel* panel, const std::filesystem::path& folder) {
  const char* shown = panel.directoryURL.path.fileSystemRepresentation;
  return shown != nullptr && std::filesystem::path(shown) == folder;
}

NSURL* folder_url(const std::filesystem::path& folder) {
  return [NSURL fileURLWithPath:[NSString stringWithUTF8String:folder.c_str()] isDirectory:YES];
}

}  // namespace

ScreenPoint webview_screen_origin(Window& window) {
  NSView* view = dynamic_cast<platform::cocoa::CocoaWebView&>(window.webview()).view();
  const NSRect in_window = [view convertRect:view.bounds toView:nil];
  const ScreenRect on_screen = appkit::screen_rect([view.window convertRectToScreen:in_window]);
  return {on_screen.x, on_screen.y};
}

ScreenRect primary_screen() { return appkit::screen_rect(appkit::primary_ns_screen().frame); }

bool any_dialog_visible() {
  for (NSWindow* window in NSApp.windows) {
    if (is_dialog(window)) return true;
  }
  return false;
}

std::optional<FileChooserShown> visible_file_chooser() {
  NSOpenPanel* panel = visible_open_panel();
  if (panel == nil) return std::nullopt;
  return FileChooserShown{
      .opens_files = panel.canChooseFiles != NO,
      .select_multiple = panel.allowsMultipleSelection != NO,
      .modal = is_modal(panel),
      .has_parent = panel.sheetParent != nil || panel.parentWindow != nil,
  };
}

// The panel has no call that selects an item: the file is chosen as a user
// would, by typing its name into the listing of its folder (type-select).
bool select_in_file_chooser(const std::filesystem::path& file) {
  NSOpenPanel* panel = visible_open_panel();
  if (panel == nil) return false;
  if (!is_open_in(panel, file.parent_path())) {
    panel.directoryURL = folder_url(file.parent_path());
    return true;
  }
  [panel makeKeyAndOrderFront:nil];
  appkit::type_text(file.filename().string());
  return true;
}

bool select_all_in_file_chooser(const std::filesystem::path& folder) {
  NSOpenPanel* panel = visible_open_panel();
  if (panel == nil) return false;
  if (!is_open_in(panel, folder)) {
    panel.directoryURL = folder_url(folder);
    return true;
  }
  // Select All, sent to the panel's listing (its first responder), as the
  // Edit menu's item sends it.
  [panel makeKeyAndOrderFront:nil];
  return [NSApp sendAction:@selector(selectAll:) to:nil from:panel];
}

std::vector<std::filesystem::path> file_chooser_selection() {
  std::vector<std::filesystem::path> selected;
  NSOpenPanel* panel = visible_open_panel();
  if (panel == nil) return selected;
  for (NSURL* url in panel.URLs) {
    if (url.isFileURL && url.path.fileSystemRepresentation != nullptr) {
      selected.emplace_back(url.path.fileSystemRepresentation);
    }
  }
  return selected;
}

bool press_file_chooser_open() {
  NSOpenPanel* panel = visible_open_panel();
  if (panel == nil) return false;
  [panel ok:nil];
  return true;
}

std::optional<MessageDialogShown> visible_message_dialog() {
  NSWindow* alert = visible_alert();
  if (alert == nil) return std::nullopt;
  return MessageDialogShown{.text = message_of(alert), .modal = is_modal(alert)};
}

std::expected<std::vector<pid_t>, std::string> engine_content_processes() {
  return std::unexpected(
      "WKWebView's content processes are the system's XPC services, not children of this process, and WebKit "
      "gives an application no public way to name them");
}

std::expected<void, std::string> use_stand_in_capture_devices(WebView&) {
  return std::unexpected(
      "WKWebView offers applications no stand-in camera or microphone (WebKit's mock capture devices are not "
      "public API), and the test machine has neither");
}

}  // namespace nuvri::platform::testing
