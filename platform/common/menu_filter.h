#pragma once
// Which entries of a menu description a desktop shows.
#include <vector>

#include "web/menu/menu_values.h"

namespace nuvri::platform {

// What the desktop itself supplies, and so which standard items make sense.
struct DesktopMenuTraits {
  // The system fills a Services menu.
  bool services_menu = false;
  // The system can hide the other applications.
  bool hides_other_applications = false;
  // The system fills the Help menu, so an empty one on the bar is no dead end.
  bool fills_help_menu = false;
};

// Whether the entry itself is shown (its submenu's entries aside). `on_bar`:
// the entry is a title of the menu bar, where a menu without items would open
// as a dead end unless the desktop fills it; it stays in the description, so
// it comes back once a page gives it items.
bool is_shown(const MenuEntry& entry, const DesktopMenuTraits& desktop, bool on_bar = false);

// The entries that are shown, in order, without separators at either end or
// two in a row.
std::vector<const MenuEntry*> shown_entries(const std::vector<MenuEntry>& entries, const DesktopMenuTraits& desktop,
                                            bool on_bar = false);

}  // namespace nuvri::platform
