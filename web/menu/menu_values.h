#pragma once
// Menus as plain values: what a menu bar or a pop-up menu holds, item by
// item, with the texts as stored (mnemonic markers included), shortcuts and
// the system actions of the standard items. The shell builds these from its
// menus (menu_model.h); a platform backend turns them into the toolkit's menus.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nuvri {

// The system actions a standard item sends. `none` is an item of the
// application's own, whose activation goes back to whoever built the menu.
enum class MenuAction {
  none,
  about,
  services,
  hide,
  hide_others,
  show_all,
  bring_all_to_front,
  quit,
  close_window,
  undo,
  redo,
  cut,
  copy,
  paste,
  select_all,
  toggle_full_screen,
  minimize,
  zoom,
};

// A keyboard shortcut, with the modifiers under their macOS names: a backend
// without a Command key maps `command` to its own primary modifier.
struct Accelerator {
  bool command = false;
  bool control = false;
  bool option = false;  // Alt elsewhere
  bool shift = false;
  // "A".."Z", "0".."9", "F1".."F24" or a named key ("Space", "Enter", "Up", "Plus", ...).
  std::string key;
  friend bool operator==(const Accelerator&, const Accelerator&) = default;
};

// What the About panel is given; each field only when it has a value.
struct AboutOptions {
  std::optional<std::string> name;
  std::optional<std::string> version;
  std::optional<std::string> copyright;
  std::optional<std::string> author;
  std::optional<std::string> comments;
  std::optional<std::string> website;
  std::optional<std::string> license;
  friend bool operator==(const AboutOptions&, const AboutOptions&) = default;
};

// An item's picture: one of the system's named icons, or raw 8-bit RGBA
// pixels (rows top to bottom).
struct MenuIcon {
  std::optional<std::string> native_name;
  std::vector<std::uint8_t> rgba;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  friend bool operator==(const MenuIcon&, const MenuIcon&) = default;
};

enum class MenuEntryKind { submenu, item, check, icon, separator };

struct MenuEntry {
  MenuEntryKind kind = MenuEntryKind::item;
  std::string id;
  // As stored: "&" marks the mnemonic letter, "&&" is a literal "&".
  std::string text;
  bool enabled = true;
  bool checked = false;  // check items
  std::optional<Accelerator> accelerator;
  MenuAction action = MenuAction::none;
  std::optional<AboutOptions> about;  // MenuAction::about
  std::optional<MenuIcon> icon;       // icon items
  std::vector<MenuEntry> items;       // submenus
  // Chosen by whoever builds the description and reported back when the
  // item is activated; the backend does not interpret it.
  std::uint64_t token = 0;
  friend bool operator==(const MenuEntry&, const MenuEntry&) = default;
};

// A menu bar (its entries are the menus in it) or a pop-up menu.
struct MenuDescription {
  std::string id;
  std::vector<MenuEntry> items;
  friend bool operator==(const MenuDescription&, const MenuDescription&) = default;
};

// Identifiers of the two menus the system is told about.
inline constexpr std::string_view kWindowMenuId = "__shell_window_menu__";
inline constexpr std::string_view kHelpMenuId = "__shell_help_menu__";

}  // namespace nuvri
