/*
 * Translates shortcuts in two steps: key_equivalent turns an accelerator's key name into the
 * character AppKit expects, and key_equivalent_text turns that character into what a menu shows.
 * Both use kNamedKeys, one by name and the other by character, so a row needs a name and a code no
 * other row has. Letters, digits and F1 to F24 are computed instead of listed.
 */
#include "platform/common/key_equivalents.h"

#include <array>
#include <charconv>
#include <string_view>
#include <utility>

namespace nuvri::platform {
namespace {

// A code point as UTF-8 (the keys here are all in the Basic Multilingual Plane).
std::string utf8(char32_t code) {
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    // Three bytes, as the arrow and function keys need: 0xF700 becomes EF 9C 80.
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

// AppKit's function-key characters (NSUpArrowFunctionKey and the others).
constexpr char32_t kF1 = 0xF704;

struct NamedKey {
  std::string_view name;  // the canonical name (web/menu/menu_accelerator.h)
  char32_t code;          // the key-equivalent character
  std::string_view shown; // how a menu shows it
};

// The count is written out: too many rows fail to compile, too few leave blank rows whose empty
// name would match an empty key.
constexpr std::array<NamedKey, 27> kNamedKeys{{
    {"Space", U' ', "Space"},
    {"Tab", U'\t', "⇥"},
    {"Enter", U'\r', "↩"},
    {"Escape", 0x1B, "⎋"},
    {"Backspace", 0x08, "⌫"},
    {"Delete", 0xF728, "⌦"},
    {"Insert", 0xF727, "Insert"},
    {"Home", 0xF729, "↖"},
    {"End", 0xF72B, "↘"},
    {"PageUp", 0xF72C, "⇞"},
    {"PageDown", 0xF72D, "⇟"},
    {"Up", 0xF700, "↑"},
    {"Down", 0xF701, "↓"},
    {"Left", 0xF702, "←"},
    {"Right", 0xF703, "→"},
    {"Plus", U'+', "+"},
    {"Minus", U'-', "-"},
    {"Equal", U'=', "="},
    {"Comma", U',', ","},
    {"Period", U'.', "."},
    {"Slash", U'/', "/"},
    {"Backslash", U'\\', "\\"},
    {"Semicolon", U';', ";"},
    {"Quote", U'\'', "'"},
    {"Backquote", U'`', "`"},
    {"BracketLeft", U'[', "["},
    {"BracketRight", U']', "]"},
}};

// F1..F24 as their number, or 0.
int function_key_number(std::string_view key) {
  if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return 0;
  int number = 0;
  const auto [end, error] = std::from_chars(key.data() + 1, key.data() + key.size(), number);
  // Requires the digits to reach the end, so "F1x" is no function key; the range test below turns
  // away "F0" and "F25".
  if (error != std::errc{} || end != key.data() + key.size()) return 0;
  return number >= 1 && number <= 24 ? number : 0;
}

}  // namespace

std::optional<KeyEquivalent> key_equivalent(const Accelerator& accelerator) {
  KeyEquivalent equivalent{.command = accelerator.command,
                           .control = accelerator.control,
                           .option = accelerator.option,
                           .shift = accelerator.shift};
  const std::string_view key = accelerator.key;
  if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z') {
    equivalent.key = std::string(1, static_cast<char>(key[0] - 'A' + 'a'));
  } else if (key.size() == 1 && ((key[0] >= 'a' && key[0] <= 'z') || (key[0] >= '0' && key[0] <= '9'))) {
    equivalent.key = std::string(key);
  } else if (const int number = function_key_number(key)) {
    // The characters are consecutive, so F5 is 0xF704 + 4 = 0xF708.
    equivalent.key = utf8(kF1 + static_cast<char32_t>(number - 1));
  } else {
    for (const NamedKey& named : kNamedKeys) {
      if (named.name == key) equivalent.key = utf8(named.code);
    }
  }
  // An unknown name left the key empty; the modifiers alone make no shortcut.
  if (equivalent.key.empty()) return std::nullopt;
  return equivalent;
}

std::string key_equivalent_text(const KeyEquivalent& equivalent) {
  if (equivalent.key.empty()) return "";
  std::string text;
  if (equivalent.control) text += "⌃";
  if (equivalent.option) text += "⌥";
  if (equivalent.shift) text += "⇧";
  if (equivalent.command) text += "⌘";
  const std::string& key = equivalent.key;
  if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') return text + static_cast<char>(key[0] - 'a' + 'A');
  // Finds the number by encoding each candidate and comparing, which saves a UTF-8 decoder.
  for (int number = 1; number <= 24; ++number) {
    if (key == utf8(kF1 + static_cast<char32_t>(number - 1))) return text + "F" + std::to_string(number);
  }
  for (const NamedKey& named : kNamedKeys) {
    if (key == utf8(named.code)) return text + std::string(named.shown);
  }
  // Digits end up here, as does any character without a row, and are shown as they are.
  return text + key;
}

}  // namespace nuvri::platform
