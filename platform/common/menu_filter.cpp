/*
 * Picks which entries of one menu level a desktop shows: is_shown judges an entry alone, and
 * shown_entries then drops the separators left with nothing to separate.
 */
#include "platform/common/menu_filter.h"

namespace nuvri::platform {

bool is_shown(const MenuEntry& entry, const DesktopMenuTraits& desktop, bool on_bar) {
  if (entry.action == MenuAction::services) return desktop.services_menu;
  if (entry.action == MenuAction::hide_others) return desktop.hides_other_applications;
  if (on_bar && entry.kind == MenuEntryKind::submenu && entry.items.empty()) return desktop.fills_help_menu;
  return true;
}

// The result points into `entries`, so that vector must outlive it and stay unchanged meanwhile.
std::vector<const MenuEntry*> shown_entries(const std::vector<MenuEntry>& entries, const DesktopMenuTraits& desktop,
                                            bool on_bar) {
  std::vector<const MenuEntry*> shown;
  for (const MenuEntry& entry : entries) {
    if (!is_shown(entry, desktop, on_bar)) continue;
    const bool separator = entry.kind == MenuEntryKind::separator;
    // Compares with the last entry kept, not the neighbour in `entries`: when everything between
    // two separators is hidden, the second one goes.
    if (separator && (shown.empty() || shown.back()->kind == MenuEntryKind::separator)) continue;
    shown.push_back(&entry);
  }
  while (!shown.empty() && shown.back()->kind == MenuEntryKind::separator) shown.pop_back();
  return shown;
}

}  // namespace nuvri::platform
