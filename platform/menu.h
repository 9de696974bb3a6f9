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

// Makes the application the active one at launch, before its first window.
void activate_application();

// What tests look at: the menus as the toolkit holds them, and the About panel.
namespace testing {

struct ShownMenuItem {
  std::string id;
  std::string label;        // the toolkit's text, mnemonic included
  std::string accelerator;  // the toolkit's name of its shortcut, empty if none
  bool separator = false;
  bool check = false;
  bool checked = false;
  bool enabled = true;
  bool has_icon = false;
  std::vector<ShownMenuItem> items;
};

struct ShownAboutPanel {
  std::string title;
  std::string name;
  std::string version;
  std::optional<std::string> copyright;
  bool visible = false;
  // The panel's picture as 8-bit RGBA rows; empty when it shows none of its own.
  std::uint32_t logo_width = 0;
  std::uint32_t logo_height = 0;
  std::vector<std::uint8_t> logo_rgba;
};

// The entries of the window's menu bar; empty when it has none.
std::vector<ShownMenuItem> menu_bar_items(Window& window);
// Activates the item with this id in the window's menu bar, as a click does.
bool activate_menu_item(Window& window, std::string_view id);
// The entries of the pop-up menu shown last, while it is open.
std::vector<ShownMenuItem> popup_items();
bool activate_popup_item(std::string_view id);
// The About panel, while it exists.
std::optional<ShownAboutPanel> about_panel();
void close_about_panel();

}  // namespace testing

}  // namespace nuvri::platform
