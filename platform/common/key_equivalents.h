#pragma once
// Menu shortcuts as AppKit holds them: one key-equivalent character and a set
// of modifier flags. Letters go in lower case with Shift as a flag, because
// an upper-case key equivalent would imply Shift on its own; keys without a
// character of their own (arrows, F1..F24, Home, ...) use the function-key
// characters AppKit defines for them in the Unicode private-use area.
#include <optional>
#include <string>

#include "web/menu/menu_values.h"

namespace nuvri::platform {

struct KeyEquivalent {
  std::string key;  // UTF-8, one character
  bool command = false;
  bool control = false;
  bool option = false;
  bool shift = false;
  friend bool operator==(const KeyEquivalent&, const KeyEquivalent&) = default;
};

// Nothing for a key AppKit has no key equivalent for.
std::optional<KeyEquivalent> key_equivalent(const Accelerator& accelerator);

// The shortcut as a macOS menu shows it: the modifier symbols in AppKit's
// order (Control, Option, Shift, Command), then the key ("⇧⌘Z", "⌃⌘F",
// "⌘↑", "F5"). Empty for no key.
std::string key_equivalent_text(const KeyEquivalent& equivalent);

}  // namespace nuvri::platform
