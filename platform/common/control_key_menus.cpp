#include "platform/common/control_key_menus.h"

namespace nuvri::platform {

ControlKeyShortcut control_key_shortcut(const Accelerator& accelerator) {
  return {
      .key = accelerator.key,
      .control = accelerator.command || accelerator.control,
      .super = accelerator.command && accelerator.control,
      .alt = accelerator.option,
      .shift = accelerator.shift,
  };
}

std::vector<ControlKeyShortcut> control_key_shortcuts(const MenuEntry& entry) {
  std::vector<ControlKeyShortcut> shortcuts;
  if (entry.action == MenuAction::toggle_full_screen) shortcuts.push_back({.key = "F11"});
  if (entry.accelerator) shortcuts.push_back(control_key_shortcut(*entry.accelerator));
  return shortcuts;
}

bool has_mnemonic_marker(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '&') continue;
    if (at + 1 < text.size() && text[at + 1] != '&') return true;
    ++at;  // "&&" is a literal "&"
  }
  return false;
}

std::string bar_title(std::string_view text) {
  if (has_mnemonic_marker(text) || text.empty()) return std::string(text);
  return "&" + std::string(text);
}

MenuActionTarget control_key_action_target(MenuAction action) {
  switch (action) {
    case MenuAction::none:
    case MenuAction::services:
    case MenuAction::hide_others: return MenuActionTarget::nothing;
    case MenuAction::about:
    case MenuAction::quit: return MenuActionTarget::application;
    case MenuAction::hide:
    case MenuAction::show_all:
    case MenuAction::bring_all_to_front: return MenuActionTarget::every_window;
    case MenuAction::close_window:
    case MenuAction::undo:
    case MenuAction::redo:
    case MenuAction::cut:
    case MenuAction::copy:
    case MenuAction::paste:
    case MenuAction::select_all:
    case MenuAction::toggle_full_screen:
    case MenuAction::minimize:
    case MenuAction::zoom: return MenuActionTarget::window;
  }
  return MenuActionTarget::nothing;
}

}  // namespace nuvri::platform
