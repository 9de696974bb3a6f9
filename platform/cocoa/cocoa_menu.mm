// Menus on macOS: one menu bar for the application, registered with the
// system as its main menu, with the Services, Window and Help menus handed to
// the system to fill. The standard items send AppKit's own actions to the
// first responder (the web view edits, the key window closes, NSApp hides or
// quits); every other item reports its activation through the handler.
#import <AppKit/AppKit.h>

#include <cstring>
#include <memory>

#include "platform/cocoa/cocoa_menu.h"
#import "platform/cocoa/cocoa_web_strings.h"
#include "platform/cocoa/cocoa_window.h"
#include "platform/common/key_equivalents.h"
#include "platform/common/menu_filter.h"
#include "platform/menu.h"
#include "web/menu/menu_text.h"

namespace nuvri::platform {
namespace cocoa {
namespace {

// The system fills the Services and Help menus and hides other applications.
constexpr DesktopMenuTraits kDesktopMenus{.services_menu = true, .hides_other_applications = true,
                                          .fills_help_menu = true};

// The application's menu bar as built, and the pop-up menu while it is open.
NSMenu* application_bar = nil;
NSMenu* open_popup = nil;

// The AppKit action of a standard item; null for the items handled here.
SEL system_action(MenuAction action) {
  switch (action) {
    case MenuAction::hide: return @selector(hide:);
    case MenuAction::hide_others: return @selector(hideOtherApplications:);
    case MenuAction::show_all: return @selector(unhideAllApplications:);
    case MenuAction::bring_all_to_front: return @selector(arrangeInFront:);
    case MenuAction::quit: return @selector(terminate:);
    case MenuAction::close_window: return @selector(performClose:);
    case MenuAction::undo: return @selector(undo:);
    case MenuAction::redo: return @selector(redo:);
    case MenuAction::cut: return @selector(cut:);
    case MenuAction::copy: return @selector(copy:);
    case MenuAction::paste: return @selector(paste:);
    case MenuAction::select_all: return @selector(selectAll:);
    case MenuAction::toggle_full_screen: return @selector(toggleFullScreen:);
    case MenuAction::minimize: return @selector(performMiniaturize:);
    case MenuAction::zoom: return @selector(performZoom:);
    case MenuAction::none:
    case MenuAction::about:
    case MenuAction::services: return nullptr;
  }
  return nullptr;
}

NSEventModifierFlags modifier_flags(const KeyEquivalent& equivalent) {
  NSEventModifierFlags flags = 0;
  if (equivalent.command) flags |= NSEventModifierFlagCommand;
  if (equivalent.control) flags |= NSEventModifierFlagControl;
  if (equivalent.option) flags |= NSEventModifierFlagOption;
  if (equivalent.shift) flags |= NSEventModifierFlagShift;
  return flags;
}

// The system's named images for the icon names pages may give.
NSImage* named_image(const std::string& name) {
  static constexpr std::pair<std::string_view, const char*> names[] = {
      {"Add", "NSAddTemplate"},
      {"Remove", "NSRemoveTemplate"},
      {"Folder", "NSFolder"},
      {"Home", "NSHomeTemplate"},
      {"Info", "NSInfo"},
      {"Caution", "NSCaution"},
      {"GoLeft", "NSGoLeftTemplate"},
      {"GoRight", "NSGoRightTemplate"},
      {"Refresh", "NSRefreshTemplate"},
      {"RefreshFreestanding", "NSRefreshFreestandingTemplate"},
      {"StopProgress", "NSStopProgressTemplate"},
      {"StopProgressFreestanding", "NSStopProgressFreestandingTemplate"},
      {"TrashEmpty", "NSTrashEmpty"},
      {"TrashFull", "NSTrashFull"},
      {"User", "NSUser"},
      {"Network", "NSNetwork"},
      {"Computer", "NSComputer"},
      {"LockLocked", "NSLockLockedTemplate"},
      {"LockUnlocked", "NSLockUnlockedTemplate"},
      {"EnterFullScreen", "NSEnterFullScreenTemplate"},
      {"ExitFullScreen", "NSExitFullScreenTemplate"},
      {"Bookmarks", "NSBookmarksTemplate"},
      {"Share", "NSShareTemplate"},
      {"PreferencesGeneral", "NSPreferencesGeneral"},
      {"ListView", "NSListViewTemplate"},
      {"IconView", "NSIconViewTemplate"},
  };
  for (const auto& [native, system_name] : names) {
    if (native == name) return [NSImage imageNamed:@(system_name)];
  }
  return nil;
}

// An item's picture at the menu's size (16 points); nil when it has none.
NSImage* icon_image(const MenuIcon& icon) {
  if (icon.native_name) return named_image(*icon.native_name);
  const auto width = static_cast<NSInteger>(icon.width);
  const auto height = static_cast<NSInteger>(icon.height);
  if (width == 0 || height == 0 || icon.rgba.size() != static_cast<std::size_t>(icon.width) * icon.height * 4) {
    return nil;
  }
  NSBitmapImageRep* pixels = [[NSBitmapImageRep alloc] initWithBitmapDataPlanes:nullptr
                                                                     pixelsWide:width
                                                                     pixelsHigh:height
                                                                  bitsPerSample:8
                                                                samplesPerPixel:4
                                                                       hasAlpha:YES
                                                                       isPlanar:NO
                                                                 colorSpaceName:NSDeviceRGBColorSpace
                                                                   bitmapFormat:NSBitmapFormatAlphaNonpremultiplied
                                                                    bytesPerRow:width * 4
                                                                   bitsPerPixel:32];
  if (pixels == nil || pixels.bitmapData == nullptr) return nil;
  // Straight alpha, as the description holds it: a rep made without the
  // non-premultiplied format takes its bytes as premultiplied, and
  // translucent pixels would draw too bright.
  std::memcpy(pixels.bitmapData, icon.rgba.data(), icon.rgba.size());
  NSImage* image = [[NSImage alloc] initWithSize:NSMakeSize(16, 16)];
  [image addRepresentation:pixels];
  return image;
}

struct BuildContext {
  CocoaWindow* window = nullptr;
  SharedMenuHandler on_activate;
  bool on_bar = false;  // building the bar's own titles, not a menu's items
};

NuvriMenuTarget* target_for(const MenuEntry& entry, const BuildContext& context) {
  NuvriMenuTarget* target = [[NuvriMenuTarget alloc] init];
  target->binding = ItemBinding{.id = entry.id,
                                .kind = entry.kind,
                                .action = entry.action,
                                .about = entry.about,
                                .token = entry.token,
                                .window = context.window,
                                .on_activate = context.on_activate};
  return target;
}

NSMenu* build_menu(NSString* title, const std::vector<MenuEntry>& entries, const BuildContext& context);

NSMenuItem* build_item(const MenuEntry& entry, const BuildContext& context) {
  NuvriMenuTarget* target = target_for(entry, context);
  if (entry.kind == MenuEntryKind::separator) {
    auto* separator = static_cast<NSMenuItem*>([NSMenuItem separatorItem]);
    separator.representedObject = target;
    return separator;
  }
  NSString* title = ns_string(mnemonic_display_text(entry.text));
  NSMenuItem* item = [[NSMenuItem alloc] initWithTitle:title action:nullptr keyEquivalent:@""];
  item.representedObject = target;
  item.enabled = entry.enabled;

  if (entry.kind == MenuEntryKind::submenu || entry.action == MenuAction::services) {
    BuildContext inner = context;
    inner.on_bar = false;
    NSMenu* submenu = build_menu(title, entry.items, inner);
    item.submenu = submenu;
    return item;
  }

  if (entry.accelerator) {
    if (const auto equivalent = key_equivalent(*entry.accelerator)) {
      item.keyEquivalent = ns_string(equivalent->key);
      item.keyEquivalentModifierMask = modifier_flags(*equivalent);
    }
  }
  if (entry.kind == MenuEntryKind::check) item.state = entry.checked ? NSControlStateValueOn : NSControlStateValueOff;
  if (entry.kind == MenuEntryKind::icon && entry.icon) item.image = icon_image(*entry.icon);

  if (entry.action == MenuAction::about) {
    item.target = target;
    item.action = @selector(showAbout:);
  } else if (SEL action = system_action(entry.action)) {
    item.action = action;  // no target: the first responder that answers it
  } else {
    item.target = target;
    item.action = @selector(activate:);
  }
  return item;
}

NSMenu* build_menu(NSString* title, const std::vector<MenuEntry>& entries, const BuildContext& context) {
  NSMenu* menu = [[NSMenu alloc] initWithTitle:title];
  // Every item is as enabled as its description says, not as the responder
  // chain would have it at the moment.
  menu.autoenablesItems = NO;
  for (const MenuEntry* entry : shown_entries(entries, kDesktopMenus, context.on_bar)) {
    [menu addItem:build_item(*entry, context)];
  }
  return menu;
}

NSMenu* build_bar(const MenuDescription& description, const BuildContext& context) {
  BuildContext bar = context;
  bar.on_bar = true;
  return build_menu(@"", description.items, bar);
}

// Hands the bar's Services, Window and Help menus to the system, which fills
// them: its services, its list of open windows, its help search field.
void register_system_menus(NSMenu* menu) {
  for (NSMenuItem* item in menu.itemArray) {
    auto* target = static_cast<NuvriMenuTarget*>(item.representedObject);
    if (item.submenu == nil || ![target isKindOfClass:[NuvriMenuTarget class]]) continue;
    if (target->binding.action == MenuAction::services) NSApp.servicesMenu = item.submenu;
    if (target->binding.id == kWindowMenuId) NSApp.windowsMenu = item.submenu;
    if (target->binding.id == kHelpMenuId) NSApp.helpMenu = item.submenu;
    register_system_menus(item.submenu);
  }
}

// The bar becomes the application's main menu.
void install_bar(NSMenu* bar) {
  if (bar == nil || NSApp.mainMenu == bar) return;
  NSApp.mainMenu = bar;
  register_system_menus(bar);
}

CocoaWindow* window_of(NSWindow* native) {
  for (CocoaWindow* window : menu_windows().windows()) {
    if (window->native() == native) return window;
  }
  return nullptr;
}

// The window an item acts for (MenuWindows::acting_window).
std::optional<CocoaWindow*> acting_window(const CocoaWindow* owner) {
  return menu_windows().acting_window(owner, window_of(NSApp.keyWindow));
}

void show_about_panel(const AboutOptions& about) {
  // Exactly what the panel is given: the name, the version and, when set,
  // the copyright line. The author has no field of its own here, and no
  // icon, credits or short version are passed: the system shows its own.
  NSMutableDictionary<NSString*, id>* options = [NSMutableDictionary dictionary];
  if (about.name) options[NSAboutPanelOptionApplicationName] = ns_string(*about.name);
  if (about.version) options[NSAboutPanelOptionApplicationVersion] = ns_string(*about.version);
  if (about.copyright) options[@"Copyright"] = ns_string(*about.copyright);
  NSArray<NSWindow*>* before = NSApp.windows;
  [NSApp orderFrontStandardAboutPanelWithOptions:options];
  ShownAbout shown{.options = about};
  // The panel is the system's window that was not there before, or the one
  // it brought to the front again.
  for (NSWindow* window in NSApp.windows) {
    if (![before containsObject:window] && [window isVisible]) shown.panel = window;
  }
  if (shown.panel == nil && shown_about() && shown_about()->panel != nil) shown.panel = shown_about()->panel;
  shown_about() = shown;
}

}  // namespace

std::optional<ShownAbout>& shown_about() {
  static std::optional<ShownAbout> about;
  return about;
}

NSMenu* application_menu_bar() { return application_bar; }
NSMenu* open_popup_menu() { return open_popup; }
void forget_open_popup_menu() { open_popup = nil; }

void show_key_window_menu() {
  if (CocoaWindow* key = window_of(NSApp.keyWindow)) {
    key->show_menu_in_bar();
  } else {
    install_bar(application_bar);
  }
}

void CocoaWindow::show_menu_in_bar() const { install_bar(own_menu_ != nil ? own_menu_ : application_bar); }

void CocoaWindow::set_menu_bar(MenuDescription menu, MenuActivationHandler on_activate) {
  own_menu_ = build_bar(menu, {.window = this,
                               .on_activate = std::make_shared<const MenuActivationHandler>(std::move(on_activate))});
  if ([native() isKeyWindow]) show_menu_in_bar();
}

bool CocoaWindow::popup_menu(MenuDescription menu, std::optional<LogicalPosition> position,
                             MenuActivationHandler on_activate) {
  NSWindow* window = native();
  if (window == nil || ![window isVisible]) return false;
  NSView* view = window.contentView;
  NSMenu* popup = build_menu(@"", menu.items,
                             {.window = this,
                              .on_activate = std::make_shared<const MenuActivationHandler>(std::move(on_activate))});
  NSPoint at;
  if (position) {
    // Logical points from the web view's top left corner.
    at = NSMakePoint(position->x, [view isFlipped] ? position->y : view.bounds.size.height - position->y);
  } else {
    at = [view convertPoint:[window mouseLocationOutsideOfEventStream] fromView:nil];
  }
  // The menu tracks the pointer in a loop of its own until it closes; it
  // opens on the next turn, so the caller is not held inside that loop.
  dispatch_async(dispatch_get_main_queue(), ^{
    if (![window isVisible]) return;  // closed or hidden meanwhile
    open_popup = popup;
    [popup popUpMenuPositioningItem:nil atLocation:at inView:view];
    if (open_popup == popup) open_popup = nil;
  });
  return true;
}

}  // namespace cocoa

void set_application_menu(MenuDescription menu, MenuActivationHandler on_activate) {
  cocoa::menu_windows().set_application_menu(std::move(menu), std::move(on_activate));
  const auto& application = *cocoa::menu_windows().application_menu();
  cocoa::application_bar = cocoa::build_bar(application.menu, {.on_activate = application.on_activate});
  // The bar shows the key window's own menu while it has one.
  cocoa::show_key_window_menu();
}

void clear_application_menu() { cocoa::menu_windows().clear_application_menu(); }

std::string application_name() {
  NSRunningApplication* running = [NSRunningApplication currentApplication];
  return cocoa::text_of(running.localizedName);
}

void set_application_name(std::string_view name) {
  // A bundle names the application itself (its Info.plist); a bare
  // executable, as the tests run, is named after its file unless told.
  static bool named = false;
  if (named || [NSBundle mainBundle].bundleIdentifier != nil) return;
  named = true;
  [NSProcessInfo processInfo].processName = cocoa::ns_string(std::string(name));
}

// The bundle's identifier ties the running application to its Dock entry
// and icon; there is no desktop entry to name.
void set_desktop_entry(const DesktopEntryNames&) {}

void activate_application() {
  [NSApp setActivationPolicy:NSApplicationActivationPolicyRegular];
  // Each system's own call. From macOS 14 activation is cooperative: the
  // old call that takes it from the active application is deprecated there,
  // and the system hands activation to a program the user just started.
  if (@available(macOS 14.0, *)) {
    [NSApp activate];
  } else {
    [NSApp activateIgnoringOtherApps:YES];
  }
}

}  // namespace nuvri::platform

@implementation NuvriMenuTarget

- (void)activate:(id)sender {
  using namespace nuvri::platform;
  auto* item = static_cast<NSMenuItem*>(sender);
  ItemBinding& bound = binding;
  if (bound.kind == nuvri::MenuEntryKind::check) {
    item.state = item.state == NSControlStateValueOn ? NSControlStateValueOff : NSControlStateValueOn;
  }
  if (!bound.on_activate || !*bound.on_activate) return;
  const std::optional<cocoa::CocoaWindow*> acting = cocoa::acting_window(bound.window);
  if (!acting) return;
  cocoa::CocoaWindow* window = *acting;
  (*bound.on_activate)({.window_label = window != nullptr ? window->label() : std::string(),
                        .token = bound.token,
                        .checked = item.state == NSControlStateValueOn});
}

- (void)showAbout:(id)sender {
  (void)sender;
  nuvri::platform::cocoa::show_about_panel(binding.about.value_or(nuvri::AboutOptions{}));
}

@end
