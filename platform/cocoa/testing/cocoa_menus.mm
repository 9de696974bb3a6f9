// The menus and the About panel as AppKit holds them, for the end-to-end
// tests (platform/testing/menus.h).
#include "platform/testing/menus.h"

#import <AppKit/AppKit.h>

#include "platform/cocoa/cocoa_menu.h"
#include "platform/cocoa/cocoa_web_strings.h"
#include "platform/cocoa/cocoa_window.h"
#include "platform/common/key_equivalents.h"

namespace nuvri::platform::testing {
namespace {

NSMenuItem* find_item(NSMenu* menu, std::string_view wanted) {
  for (NSMenuItem* item in menu.itemArray) {
    if (auto* target = static_cast<NuvriMenuTarget*>(item.representedObject);
        [target isKindOfClass:[NuvriMenuTarget class]] && target->binding.id == wanted) {
      return item;
    }
    if (item.submenu != nil) {
      if (NSMenuItem* found = find_item(item.submenu, wanted)) return found;
    }
  }
  return nil;
}

bool perform_item(NSMenuItem* item) {
  NSMenu* menu = item.menu;
  const NSInteger index = [menu indexOfItem:item];
  if (menu == nil || index < 0) return false;
  // What a click does: the item's action goes out as AppKit sends it.
  [menu performActionForItemAtIndex:index];
  return true;
}

std::vector<ShownMenuItem> describe_menu(NSMenu* menu) {
  std::vector<ShownMenuItem> items;
  for (NSMenuItem* item in menu.itemArray) {
    ShownMenuItem shown;
    auto* target = static_cast<NuvriMenuTarget*>(item.representedObject);
    const bool ours = [target isKindOfClass:[NuvriMenuTarget class]];
    if (ours) shown.id = target->binding.id;
    shown.separator = [item isSeparatorItem];
    shown.label = cocoa::text_of(item.title);
    const NSEventModifierFlags flags = item.keyEquivalentModifierMask;
    shown.accelerator = key_equivalent_text({.key = cocoa::text_of(item.keyEquivalent),
                                             .command = (flags & NSEventModifierFlagCommand) != 0,
                                             .control = (flags & NSEventModifierFlagControl) != 0,
                                             .option = (flags & NSEventModifierFlagOption) != 0,
                                             .shift = (flags & NSEventModifierFlagShift) != 0});
    shown.check = ours && target->binding.kind == MenuEntryKind::check;
    shown.checked = item.state == NSControlStateValueOn;
    shown.enabled = [item isEnabled];
    shown.has_icon = item.image != nil;
    if (item.submenu != nil) shown.items = describe_menu(item.submenu);
    items.push_back(std::move(shown));
  }
  return items;
}

}  // namespace

std::vector<ShownMenuItem> menu_bar_items(Window& window) {
  auto* native = dynamic_cast<cocoa::CocoaWindow*>(&window);
  if (native == nullptr) return {};
  NSMenu* bar = native->own_menu() != nil ? native->own_menu() : cocoa::application_menu_bar();
  return bar != nil ? describe_menu(bar) : std::vector<ShownMenuItem>{};
}

bool activate_menu_item(Window& window, std::string_view item_id) {
  auto* native = dynamic_cast<cocoa::CocoaWindow*>(&window);
  if (native == nullptr) return false;
  NSMenu* bar = native->own_menu() != nil ? native->own_menu() : cocoa::application_menu_bar();
  NSMenuItem* item = bar != nil ? find_item(bar, item_id) : nil;
  return item != nil && perform_item(item);
}

std::vector<ShownMenuItem> popup_items() {
  NSMenu* popup = cocoa::open_popup_menu();
  return popup != nil ? describe_menu(popup) : std::vector<ShownMenuItem>{};
}

bool activate_popup_item(std::string_view item_id) {
  NSMenu* popup = cocoa::open_popup_menu();
  NSMenuItem* item = popup != nil ? find_item(popup, item_id) : nil;
  if (item == nil) return false;
  // What a click does: the menu closes, then the item is activated.
  [popup cancelTrackingWithoutAnimation];
  cocoa::forget_open_popup_menu();
  return perform_item(item);
}

std::optional<ShownAboutPanel> about_panel() {
  const auto& shown = cocoa::shown_about();
  NSWindow* panel = shown ? shown->panel : nil;
  if (panel == nil) return std::nullopt;
  // The panel draws what it was given; its views are the system's own.
  return ShownAboutPanel{
      .title = cocoa::text_of(panel.title),
      .name = shown->options.name.value_or(""),
      .version = shown->options.version.value_or(""),
      .copyright = shown->options.copyright,
      .visible = [panel isVisible] != NO,
  };
}

void close_about_panel() {
  if (auto& shown = cocoa::shown_about()) {
    [shown->panel close];
    shown.reset();
  }
}

}  // namespace nuvri::platform::testing
