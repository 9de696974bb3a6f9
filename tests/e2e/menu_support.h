#pragma once
// What the menu tests share: real key presses into this process's own
// window (through the windowing system, while the loop turns), and the
// window's menu bar as the toolkit holds it.
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/menu.h"
#include "platform/testing/menus.h"
#include "tests/e2e/shell_harness.h"
#include "tests/e2e/real_input.h"

namespace nuvri::testing {

using platform::testing::ShownMenuItem;

// The main window as the windowing system shows it: the only window of this
// process with its title when a test starts.
inline ShownWindow main_shown_window(ShellHarness& harness) {
  std::optional<ShownWindow> found;
  harness.pump_until([&] {
    for (ShownWindow& window : shown_windows_titled(harness.window().title())) found = window;
    return found.has_value();
  });
  if (!found) throw std::runtime_error("the main window is not on the screen");
  return *found;
}

// Activates the main window and types key chords ("primary+w", "F11", ...)
// into it through the windowing system, as a keyboard would. Whatever has
// the focus gets them, so these tests run alone (RUN_SERIAL).
inline void press_keys(ShellHarness& harness, const std::vector<std::string>& chords) {
  platform::testing::activate(harness.shell().loop(), main_shown_window(harness));
  harness.pump_until([&] { return harness.window().is_focused(); }, std::chrono::seconds(5));
  platform::testing::press_keys(harness.shell().loop(), chords);
  harness.pump_for(std::chrono::milliseconds(100));
}

// The labels of a menu's items, "-" for a separator.
inline std::vector<std::string> labels(const std::vector<ShownMenuItem>& items) {
  std::vector<std::string> out;
  for (const ShownMenuItem& item : items) out.push_back(item.separator ? "-" : item.label);
  return out;
}

inline const ShownMenuItem* find_shown(const std::vector<ShownMenuItem>& items, std::string_view label) {
  for (const ShownMenuItem& item : items) {
    if (item.label == label) return &item;
  }
  return nullptr;
}

// The item under a path of labels, e.g. {"_File", "C_lose Window"}.
inline const ShownMenuItem* shown_item(const std::vector<ShownMenuItem>& bar, std::vector<std::string_view> path) {
  const std::vector<ShownMenuItem>* level = &bar;
  const ShownMenuItem* item = nullptr;
  for (std::string_view label : path) {
    item = find_shown(*level, label);
    if (!item) return nullptr;
    level = &item->items;
  }
  return item;
}

// Chooses the item under the path in the main window's menu bar.
inline void choose(ShellHarness& harness, std::vector<std::string_view> path) {
  const auto bar = platform::testing::menu_bar_items(harness.window());
  const ShownMenuItem* item = shown_item(bar, std::move(path));
  if (!item) throw std::runtime_error("no such menu item");
  if (!platform::testing::activate_menu_item(harness.window(), item->id)) {
    throw std::runtime_error("the menu item could not be activated");
  }
}

}  // namespace nuvri::testing
