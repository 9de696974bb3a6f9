#pragma once
// Shortcut texts as pages write them: modifiers and one key joined by "+",
// e.g. "CmdOrCtrl+Shift+Z", "Alt+F4", "F11".
#include <expected>
#include <string>
#include <string_view>

#include "web/menu/menu_model.h"

namespace nuvri {

// Modifiers (any letter case): Cmd, Command, Super, Meta, CmdOrCtrl,
// CommandOrControl (all the primary modifier), Ctrl, Control, Alt, Option,
// Shift. The key: a letter, a digit, F1..F24 or a key name; the error says
// what does not fit.
std::expected<Accelerator, std::string> parse_accelerator(std::string_view text);

}  // namespace nuvri
