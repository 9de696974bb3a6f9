#pragma once
// What the end-to-end tests ask of the desktop's menus: the menus as the
// toolkit holds them, and the About panel. Implemented in each backend's
// testing/, beside probe.h.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace nuvri::platform::testing {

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

}  // namespace nuvri::platform::testing
