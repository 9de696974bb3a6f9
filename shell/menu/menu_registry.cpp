/*
 * Turns trees of menu nodes into native menus and routes a chosen item back to the page that made
 * it. Setting a slot only records the tree; show_menus() or popup() then describes it under the
 * lock and hands the platform that description with a handler over the same node list. On an
 * activation the handler finds the node by its token, records a check mark and sends the node's id
 * on its channel.
 */
#include "shell/menu/menu_registry.h"

#include "shell/runtime/shell_state.h"

namespace nuvri {

MenuRegistry::MenuRegistry(ShellState& shell) : shell_(shell), alive_(std::make_shared<MenuRegistry*>(this)) {}

MenuRegistry::~MenuRegistry() {
  // Goes before the platform call, so a handler that runs from here on finds no registry and
  // returns.
  alive_.reset();
  platform::clear_application_menu();
}

std::shared_ptr<MenuNode> MenuRegistry::make_default_menu() {
  const AppContext& context = shell_.context();
  auto menu = nodes_from(default_menu(context.package.name, platform::application_name(),
                                      about_options(context.package, context.settings.bundle)));
  std::scoped_lock lock(mutex_);
  adopt(menu);
  return menu;
}

ResourceId MenuRegistry::adopt(const std::shared_ptr<MenuNode>& node) {
  ResourceTable& table = shell_.resources();
  // get() gives null for a closed id, so such a node is added again under a new one, while a node
  // still in the table keeps its id. An item that sits in two menus is therefore registered once.
  if (node->rid == 0 || table.get<MenuNode>(node->rid) != node) node->rid = table.add(node);
  for (const auto& child : node->items) adopt(child);
  return node->rid;
}

std::shared_ptr<MenuNode> MenuRegistry::set_app_menu(std::shared_ptr<MenuNode> menu) {
  std::scoped_lock lock(mutex_);
  return std::exchange(app_menu_, std::move(menu));
}

std::shared_ptr<MenuNode> MenuRegistry::set_window_menu(std::string_view label, std::shared_ptr<MenuNode> menu) {
  std::scoped_lock lock(mutex_);
  // A null menu leaves an empty slot, which is_shown() and show_menus() skip.
  auto& slot = window_menus_[std::string(label)];
  return std::exchange(slot, std::move(menu));
}

bool MenuRegistry::is_shown(const MenuNode& node) const {
  std::scoped_lock lock(mutex_);
  if (app_menu_ && app_menu_->reaches(node)) return true;
  for (const auto& [label, menu] : window_menus_) {
    if (menu && menu->reaches(node)) return true;
  }
  return false;
}

void MenuRegistry::show_menus() {
  std::optional<DescribedMenu> application;
  std::vector<std::pair<std::string, DescribedMenu>> windows;
  {
    std::scoped_lock lock(mutex_);
    if (app_menu_) application = describe_menu(*app_menu_);
    for (const auto& [label, menu] : window_menus_) {
      if (menu) windows.emplace_back(label, describe_menu(*menu));
    }
  }
  if (application) {
    platform::set_application_menu(std::move(application->description), activation_handler(std::move(application->nodes)));
  }
  for (auto& [label, described] : windows) {
    if (platform::Window* window = shell_.windows().find(label)) {
      window->set_menu_bar(std::move(described.description), activation_handler(std::move(described.nodes)));
    }
  }
}

void MenuRegistry::window_created(std::string_view label) {
  std::scoped_lock lock(mutex_);
  if (const auto found = window_menus_.find(label); found != window_menus_.end()) window_menus_.erase(found);
}

bool MenuRegistry::popup(const MenuNode& menu, platform::Window& window,
                         std::optional<platform::LogicalPosition> position) {
  DescribedMenu described;
  {
    std::scoped_lock lock(mutex_);
    described = describe_menu(menu);
  }
  // The lock is released by now: the handler takes the same non-recursive mutex, so an activation
  // delivered during this call would otherwise deadlock.
  return window.popup_menu(std::move(described.description), position, activation_handler(std::move(described.nodes)));
}

platform::MenuActivationHandler MenuRegistry::activation_handler(std::vector<std::weak_ptr<MenuNode>> nodes) {
  auto shown = std::make_shared<const std::vector<std::weak_ptr<MenuNode>>>(std::move(nodes));
  return [alive = std::weak_ptr<MenuRegistry*>(alive_), shown](const platform::MenuActivation& activation) {
    const auto registry_handle = alive.lock();
    // With 3 nodes, tokens 1 to 3 are accepted and token 3 picks index 2; 0 and 4 are ignored.
    if (!registry_handle || activation.token == 0 || activation.token > shown->size()) return;
    MenuRegistry& registry = **registry_handle;
    const auto node = (*shown)[activation.token - 1].lock();
    if (!node) return;
    std::optional<Channel> channel;
    std::string id;
    bool toggled = false;
    {
      std::scoped_lock lock(registry.mutex_);
      if (node->kind == MenuKind::check) {
        // Compared before the node is overwritten: false to true is a toggle, while true to true
        // is not and posts no new showing.
        toggled = node->checked != activation.checked;
        node->checked = activation.checked;
      }
      id = node->id;
      channel = node->channel;
    }
    // The same item may be shown elsewhere too; bring those copies in step
    // once the toolkit is done with the menu that was used.
    if (toggled) {
      registry.shell_.loop().post([alive] {
        if (const auto again = alive.lock()) (*again)->show_menus();
      });
    }
    if (channel) channel->send(id);
  };
}

std::expected<void, std::string> install_default_menu(ShellState& shell) {
  MenuRegistry& menus = shell.menus();
  // The slot is filled first because show_menus() reads only the slots.
  menus.set_app_menu(menus.make_default_menu());
  menus.show_menus();
  return {};
}

}  // namespace nuvri
