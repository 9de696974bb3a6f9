#pragma once
// What the menu tests share: real key presses into this process's own
// window (xdotool through the X server, while the loop turns), and the
// window's menu bar as the toolkit holds it.
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/menu.h"
#include "tests/e2e/shell_harness.h"
#include "tests/e2e/real_input.h"
#include "tests/support/child_process.h"
#include "platform/gtk/testing/x11_probe.h"

namespace nuvri::testing {

using platform::testing::ShownMenuItem;

// The main window as the X server knows it: the only titled window of this
// process when a test starts.
inline XWindowId main_x_window(ShellHarness& harness, X11Probe& x) {
  std::optional<XWindowId> found;
  harness.pump_until([&] {
    const auto windows = x.windows_of(getpid());
    for (XWindowId window : windows) {
      if (x.title(window) == harness.window().title()) found = window;
    }
    return found.has_value();
  });
  if (!found) throw std::runtime_error("the main window is not on the X display");
  return *found;
}

// Activates the main window and types `keys` ("ctrl+w", "F11", ...) into it
// through the X server's test extension, as a keyboard would. Whatever has
// the focus gets them, so these tests run alone (RUN_SERIAL).
inline void press_keys(ShellHarness& harness, const std::vector<std::string>& keys) {
  X11Probe x;
  const XWindowId window = main_x_window(harness, x);
  xdotool(harness, {"windowactivate", "--sync", std::to_string(window)});
  harness.pump_until([&] { return harness.window().is_focused(); }, std::chrono::seconds(5));
  std::vector<std::string> arguments{"key", "--clearmodifiers"};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  xdotool(harness, arguments);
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
