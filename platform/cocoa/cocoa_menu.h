#pragma once
// What the AppKit menus leave for others to read (the end-to-end tests'
// probe, platform/cocoa/testing): each item's binding, held by its target,
// the menus now shown and the About panel.
#import <AppKit/AppKit.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/cocoa/cocoa_window.h"
#include "platform/common/menu_windows.h"
#include "platform/menu.h"

namespace nuvri::platform::cocoa {

// What one menu item remembers.
struct ItemBinding {
  std::string id;
  MenuEntryKind kind = MenuEntryKind::item;
  MenuAction action = MenuAction::none;
  std::optional<AboutOptions> about;
  std::uint64_t token = 0;
  // The window whose own menu or pop-up it is; null in the application's
  // menu, whose activations are the key window's. Checked against the live
  // windows before use.
  CocoaWindow* window = nullptr;
  SharedMenuHandler on_activate;
};

// The application's menu bar as built, and the pop-up menu while it is open;
// nil otherwise.
NSMenu* application_menu_bar();
NSMenu* open_popup_menu();
// The pop-up menu has been closed from outside its own tracking.
void forget_open_popup_menu();

// The About panel last shown, with what it was given.
struct ShownAbout {
  AboutOptions options;
  __weak NSWindow* panel = nil;
};
std::optional<ShownAbout>& shown_about();

}  // namespace nuvri::platform::cocoa

using nuvri::platform::cocoa::ItemBinding;

// The target of the items without a system action, and the owner of every
// item's binding (held as the item's represented object: a menu item holds
// its target weakly).
@interface NuvriMenuTarget : NSObject {
 @public
  ItemBinding binding;
}
- (void)activate:(id)sender;
- (void)showAbout:(id)sender;
@end
