#pragma once
// What a backend keeps about menus across windows: the windows alive right
// now, in creation order (the targets of the application-wide menu actions,
// and, where menus live in windows, of the application's menu), and the
// application's menu itself. Main thread only, like every menu.
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/menu.h"

namespace nuvri::platform {

// The handler is shared by every item built from the menu it came with.
using SharedMenuHandler = std::shared_ptr<const MenuActivationHandler>;

struct ApplicationMenu {
  MenuDescription menu;
  SharedMenuHandler on_activate;
};

// `NativeWindow` is the backend's window class; the registry only holds
// pointers to it, added when a window is made and removed when it goes.
template <typename NativeWindow>
class MenuWindows {
 public:
  void add(NativeWindow* window) {
    if (!contains(window)) windows_.push_back(window);
  }
  void remove(const NativeWindow* window) { std::erase(windows_, window); }
  // A menu item outlives its window's handle when a window is destroyed
  // from within its own menu: check before use.
  bool contains(const NativeWindow* window) const {
    return window && std::ranges::find(windows_, window) != windows_.end();
  }
  const std::vector<NativeWindow*>& windows() const { return windows_; }

  // The window an activated item acts for. A window's own menu or pop-up
  // (`owner`) acts for that window while it is alive, and for nothing at all
  // once it has gone (nullopt: nothing is reported). The application's menu
  // (no owner) acts for the key window, else the first one open, else no
  // window (a null pointer).
  std::optional<NativeWindow*> acting_window(const NativeWindow* owner, const NativeWindow* key) const {
    if (owner != nullptr) {
      if (!contains(owner)) return std::nullopt;
      return *std::ranges::find(windows_, owner);
    }
    if (contains(key)) return *std::ranges::find(windows_, key);
    return windows_.empty() ? nullptr : windows_.front();
  }

  void set_application_menu(MenuDescription menu, MenuActivationHandler on_activate) {
    application_menu_ =
        ApplicationMenu{std::move(menu), std::make_shared<const MenuActivationHandler>(std::move(on_activate))};
  }
  void clear_application_menu() { application_menu_.reset(); }
  const std::optional<ApplicationMenu>& application_menu() const { return application_menu_; }

 private:
  std::vector<NativeWindow*> windows_;
  std::optional<ApplicationMenu> application_menu_;
};

}  // namespace nuvri::platform
