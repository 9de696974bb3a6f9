/*
 * Translates between the live tree of menu nodes and the plain description the platform is given,
 * in both directions and by recursion. Describing a tree also lists its nodes in the order they
 * are visited, which is what ties an entry's token back to its node. The walks have no cycle
 * check, so a node must never be placed below itself; before adding a child, child.reaches(parent)
 * tells whether that would happen.
 */
#include "shell/menu/menu_node.h"

#include <array>
#include <utility>

namespace nuvri {
namespace {

constexpr std::array<std::pair<MenuKind, std::string_view>, 6> kKindNames{{
    {MenuKind::menu, "Menu"},
    {MenuKind::submenu, "Submenu"},
    {MenuKind::item, "MenuItem"},
    {MenuKind::check, "Check"},
    {MenuKind::icon, "Icon"},
    {MenuKind::predefined, "Predefined"},
}};

MenuEntryKind entry_kind(const MenuNode& node) {
  switch (node.kind) {
    case MenuKind::menu:
    case MenuKind::submenu: return MenuEntryKind::submenu;
    case MenuKind::check: return MenuEntryKind::check;
    case MenuKind::icon: return MenuEntryKind::icon;
    case MenuKind::predefined:
      if (node.separator) return MenuEntryKind::separator;
      // Services is one predefined item to the page but is described as a submenu; its entry gets
      // no child items from this tree.
      return node.action == MenuAction::services ? MenuEntryKind::submenu : MenuEntryKind::item;
    case MenuKind::item: break;
  }
  return MenuEntryKind::item;
}

void describe_items(const MenuNode& parent, std::vector<MenuEntry>& out, std::vector<std::weak_ptr<MenuNode>>& nodes) {
  for (const auto& child : parent.items) {
    // Pushed before the entry is built and before the children are visited, so nodes.size() is
    // this node's token. For File holding Open, followed by Edit, the tokens are File 1, Open 2,
    // Edit 3. Zero is never given out, and an item that sits in two places gets two tokens for the
    // same node.
    nodes.push_back(child);
    MenuEntry entry{
        .kind = entry_kind(*child),
        .id = child->id,
        .text = child->text,
        .enabled = child->enabled,
        .checked = child->checked,
        .accelerator = child->accelerator,
        .action = child->action,
        .about = child->about,
        .icon = child->icon,
        .token = nodes.size(),
    };
    if (child->holds_items()) describe_items(*child, entry.items, nodes);
    out.push_back(std::move(entry));
  }
}

std::shared_ptr<MenuNode> node_from(const MenuEntry& entry) {
  MenuKind kind = MenuKind::item;
  // Tested first because a Services entry is a submenu with an action; the submenu test would
  // otherwise claim it and turn it into an ordinary one.
  if (entry.action != MenuAction::none || entry.kind == MenuEntryKind::separator) {
    kind = MenuKind::predefined;
  } else if (entry.kind == MenuEntryKind::submenu) {
    kind = MenuKind::submenu;
  } else if (entry.kind == MenuEntryKind::check) {
    kind = MenuKind::check;
  } else if (entry.kind == MenuEntryKind::icon) {
    kind = MenuKind::icon;
  }
  auto node = std::make_shared<MenuNode>(kind, entry.id);
  node->text = entry.text;
  node->enabled = entry.enabled;
  node->checked = entry.checked;
  node->accelerator = entry.accelerator;
  node->icon = entry.icon;
  node->action = entry.action;
  node->separator = entry.kind == MenuEntryKind::separator;
  node->about = entry.about;
  if (kind == MenuKind::submenu) {
    for (const MenuEntry& child : entry.items) node->items.push_back(node_from(child));
  }
  return node;
}

}  // namespace

std::string_view kind_name(MenuKind kind) {
  for (const auto& [each, name] : kKindNames) {
    if (each == kind) return name;
  }
  return "";
}

std::optional<MenuKind> kind_from_name(std::string_view name) {
  for (const auto& [kind, each] : kKindNames) {
    if (each == name) return kind;
  }
  return std::nullopt;
}

bool MenuNode::reaches(const MenuNode& node) const {
  // Compares identity, not ids, since different nodes may carry the same id.
  if (this == &node) return true;
  for (const auto& child : items) {
    if (child->reaches(node)) return true;
  }
  return false;
}

std::shared_ptr<MenuNode> MenuNode::find(std::string_view wanted_id) const {
  for (const auto& child : items) {
    // This node's own id is not tested. When ids repeat, a child wins over its descendants, and
    // those win over the child's later siblings.
    if (child->id == wanted_id) return child;
    if (auto below = child->find(wanted_id)) return below;
  }
  return nullptr;
}

DescribedMenu describe_menu(const MenuNode& root) {
  DescribedMenu described;
  described.description.id = root.id;
  // The root gets no entry and no token; only its id is carried over.
  describe_items(root, described.description.items, described.nodes);
  return described;
}

std::shared_ptr<MenuNode> nodes_from(const MenuDescription& description) {
  auto root = std::make_shared<MenuNode>(MenuKind::menu, description.id);
  for (const MenuEntry& entry : description.items) root->items.push_back(node_from(entry));
  return root;
}

}  // namespace nuvri
