#pragma once
// The menus pages build and change, held as resources: a menu, a submenu or
// an item, with its items when it has any. One item may sit in several
// menus; what each menu shows is worked out from the tree when it is shown.
// The registry's lock guards every node.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/events/page_channel.h"
#include "shell/runtime/resource_table.h"
#include "web/menu/menu_model.h"

namespace nuvri {

enum class MenuKind { menu, submenu, item, check, icon, predefined };

// "Menu", "Submenu", "MenuItem", "Check", "Icon", "Predefined": as pages name them.
std::string_view kind_name(MenuKind kind);
std::optional<MenuKind> kind_from_name(std::string_view name);

class MenuNode : public Resource {
 public:
  MenuNode(MenuKind node_kind, std::string node_id) : kind(node_kind), id(std::move(node_id)) {}

  bool holds_items() const { return kind == MenuKind::menu || kind == MenuKind::submenu; }
  // Whether `node` is this node or sits anywhere below it.
  bool reaches(const MenuNode& node) const;
  // Depth first: the first node below this one with the id.
  std::shared_ptr<MenuNode> find(std::string_view wanted_id) const;

  const MenuKind kind;
  const std::string id;
  std::string text;
  bool enabled = true;
  bool checked = false;
  std::optional<Accelerator> accelerator;
  std::optional<MenuIcon> icon;
  // Predefined items: the system action, or a separator.
  MenuAction action = MenuAction::none;
  bool separator = false;
  std::optional<AboutOptions> about;
  std::vector<std::shared_ptr<MenuNode>> items;
  // Where activations go: the channel of the page that made the node.
  std::optional<Channel> channel;
  ResourceId rid = 0;
};

// A tree as a plain description; each entry's token is 1 + its index in
// `nodes`, so an activation finds the node it came from.
struct DescribedMenu {
  MenuDescription description;
  std::vector<std::weak_ptr<MenuNode>> nodes;
};
DescribedMenu describe_menu(const MenuNode& root);

// Nodes for a described menu (the default one), keeping its identifiers.
std::shared_ptr<MenuNode> nodes_from(const MenuDescription& description);

}  // namespace nuvri
