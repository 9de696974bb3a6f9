#pragma once
// Menus and the application as the desktop sees it. Menus go in as plain
// descriptions (web/menu/menu_values.h); the backend carries out the standard
// items' system actions itself and reports every other activation.
//
// Threads: main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/common/desktop_entry.h"
#include "web/menu/menu_values.h"

namespace nuvri::platform {

class Window;

// An item without a system action was chosen (or a check item toggled).
struct MenuActivation {
  std::string window_label;  // the window whose menu it was
  std::uint64_t token = 0;   // the entry's token
  bool checked = false;      // a check item's state after the toggle
};

using MenuActivationHandler = std::function<void(const MenuActivation&)>;

// Installs the application's menu bar. Where the desktop has one menu bar
// for the application it is that bar; where menus live in windows, every
// window without a menu of its own shows it, including windows created
// later. Nothing removes it.
void set_application_menu(MenuDescription menu, MenuActivationHandler on_activate);
// Forgets the application's menu (at the end of a run): windows keep what they show.
void clear_application_menu();

// The name the desktop reports for the running application, empty if none.
std::string application_name();
// Gives the running application its display name where the desktop takes
// it from the program rather than from a bundle; the first name given stays.
void set_application_name(std::string_view name);
// Names the installed desktop entry the program's windows belong to, where
// the desktop matches windows to entries by names the program gives them
// (platform/common/desktop_entry.h). Given before the desktop connects; the
// first names given stay.
void set_desktop_entry(const DesktopEntryNames& names);

// Makes the application the active one at launch, before its first window.
void activate_application();

}  // namespace nuvri::platform
