#pragma once
// Menus on desktops where Control is the primary modifier and every window
// carries its menu bar (the Linux desktops): how a shortcut written with the
// macOS modifiers is held there, the bar's titles, and what a standard item
// acts on.
#include <string>
#include <string_view>
#include <vector>

#include "web/menu/menu_values.h"

namespace nuvri::platform {

// A shortcut in the desktop's own modifiers; the key keeps its canonical
// name (web/menu/menu_accelerator.h).
struct ControlKeyShortcut {
  std::string key;
  bool control = false;
  bool super = false;
  bool alt = false;
  bool shift = false;
  friend bool operator==(const ControlKeyShortcut&, const ControlKeyShortcut&) = default;
};

// Command becomes Control; so does Control, unless the shortcut has both (as
// Control+Command+F does), when Control becomes Super so the two stay apart.
ControlKeyShortcut control_key_shortcut(const Accelerator& accelerator);

// The shortcuts an entry answers to; the first is the one shown. Full screen
// answers to F11 too, the key Linux desktops give it, shown first.
std::vector<ControlKeyShortcut> control_key_shortcuts(const MenuEntry& entry);

// Whether a stored text marks a mnemonic letter ("&F", not the literal "&&").
bool has_mnemonic_marker(std::string_view text);

// Every title on a desktop's menu bar has an access key (Alt+F for File): a
// title stored without a marker takes its first letter. Texts as stored.
std::string bar_title(std::string_view text);

// What a standard item acts on when chosen.
enum class MenuActionTarget {
  // Nothing: an item of the application's own, or a system service these
  // desktops do not have (Services, hiding the other applications).
  nothing,
  // The application as a whole (About, Quit).
  application,
  // Every window at once (hiding, showing and raising all).
  every_window,
  // The window whose menu holds the item.
  window,
};
MenuActionTarget control_key_action_target(MenuAction action);

}  // namespace nuvri::platform
