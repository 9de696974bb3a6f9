#pragma once
// Which entries of a menu description a desktop shows.
#include <vector>

#include "web/menu_model.h"

namespace nuvri::platform {

// What the desktop itself supplies, and so which standard items make sense.
struct DesktopMenuTraits {
  // The system fills a Services menu.
  bool services_menu = false;
  // The system can hide the other applications.
  bool hides_other_applications = false;
};

// Whether the entry itself is shown (its submenu's entries aside).
bool is_shown(const MenuEntry& entry, const DesktopMenuTraits& desktop);

// The entries that are shown, in order, without separators at either end or
// two in a row.
std::vector<const MenuEntry*> shown_entries(const std::vector<MenuEntry>& entries, const DesktopMenuTraits& desktop);

}  // namespace nuvri::platform
