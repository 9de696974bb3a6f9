#pragma once
// The menu slots: the application's menu and the menus set on single
// windows, and the showing of them through the platform. Its lock guards
// the slots and every menu node; nothing calls into the platform while
// holding it.
#include <expected>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "shell/menu/menu_node.h"

namespace nuvri {

class ShellState;

class MenuRegistry {
 public:
  explicit MenuRegistry(ShellState& shell);
  ~MenuRegistry();
  MenuRegistry(const MenuRegistry&) = delete;
  MenuRegistry& operator=(const MenuRegistry&) = delete;

  std::mutex& mutex() const { return mutex_; }

  // The default menu bar: the application menu named after the product,
  // its items naming the application as the system reports it.
  std::shared_ptr<MenuNode> make_default_menu();
  // Gives the node and everything below it a resource id in the
  // application's table (again, for a node whose id was closed). Call with
  // mutex() held.
  ResourceId adopt(const std::shared_ptr<MenuNode>& node);

  // Each returns the menu that was there before, if any.
  std::shared_ptr<MenuNode> set_app_menu(std::shared_ptr<MenuNode> menu);
  std::shared_ptr<MenuNode> set_window_menu(std::string_view label, std::shared_ptr<MenuNode> menu);
  // Whether the node is in a menu that is shown as a menu bar.
  bool is_shown(const MenuNode& node) const;

  // Shows the slots' menus as they are now: the application's through the
  // platform, each window's own on that window.
  void show_menus();
  // A window that has just been created: a stale menu of a window that had
  // its label before is dropped.
  void window_created(std::string_view label);

  // Pops the menu up in the window at a logical position in its web view,
  // or at the pointer; false if the window cannot show it.
  bool popup(const MenuNode& menu, platform::Window& window, std::optional<platform::LogicalPosition> position);

 private:
  platform::MenuActivationHandler activation_handler(std::vector<std::weak_ptr<MenuNode>> nodes);

  ShellState& shell_;
  mutable std::mutex mutex_;
  std::shared_ptr<MenuNode> app_menu_;
  std::map<std::string, std::shared_ptr<MenuNode>, std::less<>> window_menus_;
  // Handlers held by the toolkit check it, so an activation that comes in
  // after this registry is gone does nothing.
  std::shared_ptr<MenuRegistry*> alive_;
};

// Builds the default application menu, installs it as the application's
// menu and records it in the menu slot (the build's menu step).
std::expected<void, std::string> install_default_menu(ShellState& shell);

}  // namespace nuvri
