#include "shell/services/menu_service.h"

#include <algorithm>

#include "shell/menu/menu_args.h"
#include "shell/services/image_service.h"
#include "shell/runtime/shell_state.h"
#include "web/events/channel_argument.h"
#include "shell/services/service_args.h"
#include "shell/services/service_commands.h"
#include "web/bridge/command_args.h"

namespace nuvri {
namespace {

using Node = std::shared_ptr<MenuNode>;
using Result = CommandResult;

std::string not_found(ResourceId rid) { return "no menu or menu item has the resource id " + std::to_string(rid); }

std::string lacks(MenuKind kind, std::string_view what) {
  return "a " + std::string(kind_name(kind)) + " has no " + std::string(what);
}

// How a menu or item goes back to the page: [rid, id, kind].
nlohmann::json reference_json(const MenuNode& node) { return nlohmann::json::array({node.rid, node.id, kind_name(node.kind)}); }

// On success the node is never null: an unknown id and a kind that differs from the expected one
// are both errors. Without an expected kind any menu node is accepted.
std::expected<Node, std::string> find_node(const ServiceCall& call, ResourceId rid, std::optional<MenuKind> kind) {
  Node node = call.shell.resources().get<MenuNode>(rid);
  if (!node) return std::unexpected(not_found(rid));
  if (kind && *kind != node->kind) {
    return std::unexpected("the resource " + std::to_string(rid) + " is a " + std::string(kind_name(node->kind)) +
                           ", not a " + std::string(kind_name(*kind)));
  }
  return node;
}

// The node a command is about: arguments `rid` and, when sent, `kind`.
std::expected<Node, std::string> target(const ServiceCall& call) {
  auto rid = arg<ResourceId>(call, "rid");
  if (!rid) return std::unexpected(std::move(rid.error()));
  auto kind_text = optional_arg<std::string>(call, "kind");
  if (!kind_text) return std::unexpected(std::move(kind_text.error()));
  std::optional<MenuKind> kind;
  // optional_arg has two layers: the outer one tells whether reading failed, the inner one whether
  // the page sent the argument. Only a kind that was sent is looked up, and an unknown name is an
  // error, not a missing kind.
  if (*kind_text) {
    kind = kind_from_name(**kind_text);
    if (!kind) return std::unexpected("unknown menu item kind `" + **kind_text + "`");
  }
  return find_node(call, *rid, kind);
}

std::expected<Node, std::string> menu_target(const ServiceCall& call) {
  auto node = target(call);
  // A lookup error passes through unchanged; only a node that was found is asked whether it can
  // hold items. Callers can use items without a further kind check.
  if (node && !(*node)->holds_items()) return std::unexpected(lacks((*node)->kind, "items"));
  return node;
}

// An item's own properties belong to everything but a whole menu.
std::expected<Node, std::string> item_target(const ServiceCall& call, std::string_view property) {
  auto node = target(call);
  // The property name serves the error text alone. Submenus and predefined items pass, so their
  // text and enabled state can be read and set.
  if (node && (*node)->kind == MenuKind::menu) return std::unexpected(lacks(MenuKind::menu, property));
  return node;
}

std::expected<std::optional<MenuIcon>, std::string> read_icon(const ServiceCall& call, const nlohmann::json& value) {
  // The result has three outcomes: an error, an empty optional for "no icon", and an icon. Callers
  // must keep the first two apart, since the empty one clears an existing icon.
  if (value.is_null()) return std::optional<MenuIcon>{};
  // Native names are tried first because image_from_json takes any string for a file path and
  // would refuse them as not absolute.
  if (value.is_string() && is_native_icon(value.get_ref<const std::string&>())) {
    return std::optional<MenuIcon>{MenuIcon{.native_name = value.get<std::string>()}};
  }
  auto image = image_from_json(call.command, "icon", value, call.shell.resources());
  if (!image) return std::unexpected(std::move(image.error()));
  return std::optional<MenuIcon>{
      MenuIcon{.rgba = (*image)->rgba(), .width = (*image)->width(), .height = (*image)->height()}};
}

// The nodes an "items" list names, each checked to be one that can sit in `menu`.
std::expected<std::vector<Node>, std::string> read_items(const ServiceCall& call, const nlohmann::json& list) {
  std::vector<Node> nodes;
  // Order and repeats are kept. The first bad entry fails the whole list, so a caller never gets
  // part of it to apply.
  for (const nlohmann::json& value : list) {
    auto reference = read_item_reference(value);
    if (!reference) return std::unexpected(std::move(reference.error()));
    auto node = find_node(call, reference->rid, reference->kind);
    if (!node) return std::unexpected(std::move(node.error()));
    // Submenus may be nested, but a whole menu may not, even though both hold items.
    if ((*node)->kind == MenuKind::menu) return std::unexpected(std::string("a Menu cannot be an item of another menu"));
    nodes.push_back(std::move(*node));
  }
  return nodes;
}

// Shows the change where it shows: only menus that are on screen are rebuilt,
// so changing a menu that is not shown leaves an open one alone.
void changed(const ServiceCall& call, const MenuNode& node) {
  // Callers release the registry's mutex before coming here; is_shown and show_menus are called
  // without it throughout this code.
  if (call.shell.menus().is_shown(node)) call.shell.menus().show_menus();
}

// Stands alone for an About item without metadata, and is handed to read_about_metadata when the
// page sent some.
AboutOptions application_about(const ServiceCall& call) {
  const AppContext& context = call.shell.context();
  return about_options(context.package, context.settings.bundle);
}

// The `options` of a new menu or item, read under the command's name.
class NodeOptions {
 public:
  NodeOptions(std::string_view command, nlohmann::json json) : command_(command), body_(std::move(json)) {}

  std::string_view command() const { return command_; }
  // Whether the key is there with a value other than null.
  bool present(const char* key) const { return json().contains(key) && !json()[key].is_null(); }
  // The key must exist: on a const JSON object, operator[] with a missing key is undefined
  // behaviour. Callers test present first.
  const nlohmann::json& operator[](const char* key) const { return json()[key]; }
  template <typename T>
  std::expected<std::optional<T>, std::string> optional(std::string_view key) const {
    return read_optional_arg<T>(command_, key, body_);
  }
  template <typename T>
  std::expected<T, std::string> required(std::string_view key) const {
    return read_arg<T>(command_, key, body_);
  }

 private:
  // The constructor puts JSON into the body and nothing replaces it, so this get cannot meet
  // another alternative.
  const nlohmann::json& json() const { return std::get<nlohmann::json>(body_); }

  // Only a view: the command's text must outlive the options. make_node meets this by using them
  // while its call is still alive.
  std::string_view command_;
  BridgeBody body_;
};

// What `new` is asked to make: the kind, its options, and the channel that
// hears of its activations.
struct NewNodeRequest {
  MenuKind kind;
  NodeOptions options;
  // Empty when the page wants no notice of activations; the node then gets no channel.
  std::optional<ChannelId> handler;
};

std::expected<NewNodeRequest, std::string> read_new_node_request(const ServiceCall& call) {
  auto kind_text = arg<std::string>(call, "kind");
  if (!kind_text) return std::unexpected(std::move(kind_text.error()));
  const auto kind = kind_from_name(*kind_text);
  if (!kind) return std::unexpected("unknown menu item kind `" + *kind_text + "`");
  auto options = optional_arg<nlohmann::json::object_t>(call, "options");
  if (!options) return std::unexpected(std::move(options.error()));
  auto handler = optional_arg<ChannelId>(call, "handler");
  if (!handler) return std::unexpected(std::move(handler.error()));
  // Absent options become an empty object, so NodeOptions can look up keys without asking whether
  // anything was sent.
  nlohmann::json options_json = *options ? nlohmann::json(std::move(**options)) : nlohmann::json::object();
  return NewNodeRequest{*kind, NodeOptions(call.command, std::move(options_json)), *handler};
}

// A predefined item takes the standard item's text and accelerator, and the
// About item its panel's options.
std::expected<void, std::string> apply_predefined(const ServiceCall& call, const NodeOptions& options,
                                                  MenuNode& node) {
  // The one option a node cannot do without: it says which standard item this is. null counts as
  // missing.
  if (!options.present("item")) return std::unexpected(missing_key_error(options.command(), "item"));
  auto predefined = read_predefined_kind(options["item"]);
  if (!predefined) return std::unexpected(std::move(predefined.error()));
  node.separator = predefined->separator;
  node.action = predefined->action;
  // A separator has no text or accelerator to borrow.
  if (!predefined->separator) {
    // standard_item wants a source of ids, but its entry is used here just for text and
    // accelerator. The node keeps the id it was made with, so no generated id is spent.
    MenuIdSource no_id = [] { return std::string(); };
    const MenuEntry standard = standard_item(predefined->action, platform::application_name(), no_id);
    node.text = standard.text;
    node.accelerator = standard.accelerator;
  }
  if (predefined->action == MenuAction::about) {
    // Both branches must have one type, hence the explicit expected around the plain application
    // values. Only the branch with metadata can fail.
    auto about = predefined->about_metadata
                     ? read_about_metadata(options.command(), *predefined->about_metadata, application_about(call))
                     : std::expected<AboutOptions, std::string>(application_about(call));
    if (!about) return std::unexpected(std::move(about.error()));
    node.about = std::move(*about);
  }
  return {};
}

// Text, enabled and checked state, accelerator: what any item may set.
std::expected<void, std::string> apply_item_options(const NodeOptions& options, MenuNode& node) {
  auto text = options.optional<std::string>("text");
  if (!text) return std::unexpected(std::move(text.error()));
  // This runs after apply_predefined, so a text from the page replaces the standard one, and
  // leaving it out keeps the standard one. Swapping the two steps would lose the page's text.
  if (*text) node.text = std::move(**text);
  auto enabled = options.optional<bool>("enabled");
  if (!enabled) return std::unexpected(std::move(enabled.error()));
  // Items start enabled unless the page says otherwise.
  node.enabled = enabled->value_or(true);
  auto checked = options.optional<bool>("checked");
  if (!checked) return std::unexpected(std::move(checked.error()));
  // The value is dropped for kinds other than check, but it has been read by then, so a value of
  // the wrong type fails the call for any kind.
  node.checked = node.kind == MenuKind::check && checked->value_or(false);
  // null counts as absent here and leaves a predefined item's standard accelerator in place.
  if (options.present("accelerator")) {
    auto accelerator = read_accelerator(options["accelerator"]);
    if (!accelerator) return std::unexpected(std::move(accelerator.error()));
    node.accelerator = std::move(*accelerator);
  }
  return {};
}

std::expected<void, std::string> apply_icon(const ServiceCall& call, const NodeOptions& options, MenuNode& node) {
  // An icon option on another kind is ignored, whereas set_icon refuses such a node. With null the
  // new item just has no icon.
  if (node.kind != MenuKind::icon || !options.present("icon")) return {};
  auto icon = read_icon(call, options["icon"]);
  if (!icon) return std::unexpected(std::move(icon.error()));
  node.icon = std::move(*icon);
  return {};
}

// The items a new menu or submenu starts with.
std::expected<std::vector<Node>, std::string> initial_items(const ServiceCall& call, const NodeOptions& options,
                                                            const MenuNode& node) {
  // Items given to a kind that cannot hold them are ignored, not refused. An absent or null list
  // makes an empty menu.
  if (!node.holds_items() || !options.present("items")) return std::vector<Node>{};
  auto list = options.required<std::vector<nlohmann::json>>("items");
  if (!list) return std::unexpected(std::move(list.error()));
  // Reading the argument as a vector makes sure that it is a list; read_items walks JSON, so it is
  // turned back. add_items does the same.
  return read_items(call, nlohmann::json(*list));
}

Result make_node(const ServiceCall& call) {
  auto request = read_new_node_request(call);
  if (!request) return std::unexpected(std::move(request.error()));
  const NodeOptions& options = request->options;
  auto id = options.optional<std::string>("id");
  if (!id) return std::unexpected(std::move(id.error()));
  auto node = std::make_shared<MenuNode>(request->kind, *id ? **id : next_menu_id());

  if (node->kind == MenuKind::predefined) {
    if (auto done = apply_predefined(call, options, *node); !done) return std::unexpected(std::move(done.error()));
  }
  if (auto done = apply_item_options(options, *node); !done) return std::unexpected(std::move(done.error()));
  if (auto done = apply_icon(call, options, *node); !done) return std::unexpected(std::move(done.error()));
  auto items = initial_items(call, options, *node);
  if (!items) return std::unexpected(std::move(items.error()));
  if (request->handler) node->channel.emplace(call.shell, call.webview_label, *request->handler, call.bridge_call.document);

  MenuRegistry& menus = call.shell.menus();
  std::scoped_lock lock(menus.mutex());
  node->items = std::move(*items);
  menus.adopt(node);
  return nlohmann::json::array({node->rid, node->id});
}

enum class Placement { append, prepend, insert };

Result add_items(const ServiceCall& call, Placement placement) {
  auto menu = menu_target(call);
  if (!menu) return std::unexpected(std::move(menu.error()));
  auto list = arg<std::vector<nlohmann::json>>(call, "items");
  if (!list) return std::unexpected(std::move(list.error()));
  auto items = read_items(call, nlohmann::json(*list));
  if (!items) return std::unexpected(std::move(items.error()));
  // Prepending keeps this 0, and appending sets it later under the lock. Only insert takes a
  // position from the page.
  std::size_t position = 0;
  if (placement == Placement::insert) {
    auto at = arg<std::size_t>(call, "position");
    if (!at) return std::unexpected(std::move(at.error()));
    position = *at;
  }
  {
    std::scoped_lock lock(call.shell.menus().mutex());
    auto& children = (*menu)->items;
    // Every item is checked before the first is inserted, so a refusal leaves the menu as it was.
    // The check shares one lock with the insertion; otherwise another change in between could
    // close a loop.
    for (const Node& item : *items) {
      // A menu inside itself would never end.
      if (item->reaches(**menu)) return std::unexpected(std::string("a menu cannot contain itself"));
    }
    if (placement == Placement::append) position = children.size();
    // The end is a valid place: a menu of 3 items takes positions 0 to 3 and refuses 4.
    if (position > children.size()) {
      return std::unexpected("position " + std::to_string(position) + " is out of range for a menu of " +
                             std::to_string(children.size()) + " items");
    }
    // The new items stay together in the order sent: x and y inserted at 1 into a, b, c give a, x,
    // y, b, c. An item that is already there is added again.
    children.insert(children.begin() + static_cast<std::ptrdiff_t>(position), items->begin(), items->end());
  }
  changed(call, **menu);
  return nullptr;
}

Result remove_item(const ServiceCall& call) {
  auto menu = menu_target(call);
  if (!menu) return std::unexpected(std::move(menu.error()));
  auto value = arg<nlohmann::json>(call, "item");
  if (!value) return std::unexpected(std::move(value.error()));
  auto reference = read_item_reference(*value);
  if (!reference) return std::unexpected(std::move(reference.error()));
  auto item = find_node(call, reference->rid, reference->kind);
  if (!item) return std::unexpected(std::move(item.error()));
  {
    std::scoped_lock lock(call.shell.menus().mutex());
    auto& children = (*menu)->items;
    // Compares the shared pointers, so the very same node is meant, not one with an equal id. If
    // it is listed twice, only the first entry goes.
    const auto found = std::find(children.begin(), children.end(), *item);
    if (found == children.end()) return std::unexpected(std::string("the item is not in this menu"));
    children.erase(found);
  }
  changed(call, **menu);
  return nullptr;
}

Result remove_item_at(const ServiceCall& call) {
  auto menu = menu_target(call);
  if (!menu) return std::unexpected(std::move(menu.error()));
  auto position = arg<std::size_t>(call, "position");
  if (!position) return std::unexpected(std::move(position.error()));
  // Filled under the lock but declared outside it, because changed has to run between the edit and
  // the return.
  nlohmann::json removed;
  {
    MenuRegistry& menus = call.shell.menus();
    std::scoped_lock lock(menus.mutex());
    auto& children = (*menu)->items;
    // A position past the end is answered with null and no rebuild, unlike insert, which reports
    // an error. Here even the position equal to the size is outside: 3 items allow 0 to 2.
    if (*position >= children.size()) return nullptr;
    // Takes shared ownership before the erase, which could otherwise destroy the node while it is
    // still to be adopted and described.
    Node item = children[*position];
    children.erase(children.begin() + static_cast<std::ptrdiff_t>(*position));
    menus.adopt(item);
    removed = reference_json(*item);
  }
  changed(call, **menu);
  return removed;
}

Result list_items(const ServiceCall& call) {
  auto menu = menu_target(call);
  if (!menu) return std::unexpected(std::move(menu.error()));
  MenuRegistry& menus = call.shell.menus();
  std::scoped_lock lock(menus.mutex());
  nlohmann::json items = nlohmann::json::array();
  // Lists direct children; a submenu appears as one entry, and its own items take another call
  // with its id. Each child is adopted before its reference is built.
  for (const Node& item : (*menu)->items) {
    menus.adopt(item);
    items.push_back(reference_json(*item));
  }
  return items;
}

Result get_item(const ServiceCall& call) {
  auto menu = menu_target(call);
  if (!menu) return std::unexpected(std::move(menu.error()));
  auto id = arg<std::string>(call, "id");
  if (!id) return std::unexpected(std::move(id.error()));
  MenuRegistry& menus = call.shell.menus();
  std::scoped_lock lock(menus.mutex());
  Node item = (*menu)->find(*id);
  // Not finding the id is an ordinary answer, null, and not an error.
  if (!item) return nullptr;
  menus.adopt(item);
  return reference_json(*item);
}

Result text(const ServiceCall& call) {
  auto node = item_target(call, "text");
  if (!node) return std::unexpected(std::move(node.error()));
  std::scoped_lock lock(call.shell.menus().mutex());
  // The returned value is built before the lock is released, so the text cannot change while it is
  // being copied. The other getters rely on the same order.
  return (*node)->text;
}

Result set_text(const ServiceCall& call) {
  auto node = item_target(call, "text");
  if (!node) return std::unexpected(std::move(node.error()));
  // The value is read and checked before the lock is taken, so bad input costs no locking and
  // leaves the node untouched. The other setters keep to this pattern.
  auto value = arg<std::string>(call, "text");
  if (!value) return std::unexpected(std::move(value.error()));
  {
    std::scoped_lock lock(call.shell.menus().mutex());
    (*node)->text = std::move(*value);
  }
  changed(call, **node);
  return nullptr;
}

Result is_enabled(const ServiceCall& call) {
  auto node = item_target(call, "enabled state");
  if (!node) return std::unexpected(std::move(node.error()));
  std::scoped_lock lock(call.shell.menus().mutex());
  return (*node)->enabled;
}

Result set_enabled(const ServiceCall& call) {
  auto node = item_target(call, "enabled state");
  if (!node) return std::unexpected(std::move(node.error()));
  auto value = arg<bool>(call, "enabled");
  if (!value) return std::unexpected(std::move(value.error()));
  {
    std::scoped_lock lock(call.shell.menus().mutex());
    (*node)->enabled = *value;
  }
  changed(call, **node);
  return nullptr;
}

// Both checked-state commands go through here, so a checked flag is neither reported nor changed
// for a kind that cannot show one.
std::expected<Node, std::string> check_target(const ServiceCall& call) {
  auto node = target(call);
  if (node && (*node)->kind != MenuKind::check) return std::unexpected(lacks((*node)->kind, "checked state"));
  return node;
}

Result is_checked(const ServiceCall& call) {
  auto node = check_target(call);
  if (!node) return std::unexpected(std::move(node.error()));
  std::scoped_lock lock(call.shell.menus().mutex());
  return (*node)->checked;
}

Result set_checked(const ServiceCall& call) {
  auto node = check_target(call);
  if (!node) return std::unexpected(std::move(node.error()));
  auto value = arg<bool>(call, "checked");
  if (!value) return std::unexpected(std::move(value.error()));
  {
    std::scoped_lock lock(call.shell.menus().mutex());
    (*node)->checked = *value;
  }
  changed(call, **node);
  return nullptr;
}

Result set_accelerator(const ServiceCall& call) {
  auto node = target(call);
  if (!node) return std::unexpected(std::move(node.error()));
  // The kind is read without the lock, as in the other kind checks. That holds because nothing
  // here changes it once the node is made; keep it so.
  const MenuKind kind = (*node)->kind;
  // Whole menus, submenus and predefined items are refused. A predefined item can thus get its own
  // accelerator only through the options it is made with.
  if (kind != MenuKind::item && kind != MenuKind::check && kind != MenuKind::icon) {
    return std::unexpected(lacks(kind, "accelerator"));
  }
  auto value = arg<nlohmann::json>(call, "accelerator");
  if (!value) return std::unexpected(std::move(value.error()));
  auto accelerator = read_accelerator(*value);
  if (!accelerator) return std::unexpected(std::move(accelerator.error()));
  {
    std::scoped_lock lock(call.shell.menus().mutex());
    (*node)->accelerator = std::move(*accelerator);
  }
  changed(call, **node);
  return nullptr;
}

Result set_icon(const ServiceCall& call) {
  auto node = target(call);
  if (!node) return std::unexpected(std::move(node.error()));
  if ((*node)->kind != MenuKind::icon) return std::unexpected(lacks((*node)->kind, "icon"));
  auto value = optional_arg<nlohmann::json>(call, "icon");
  if (!value) return std::unexpected(std::move(value.error()));
  // An absent icon becomes null, which read_icon turns into an empty optional, so calling without
  // an icon removes the present one.
  auto icon = read_icon(call, value->value_or(nullptr));
  if (!icon) return std::unexpected(std::move(icon.error()));
  {
    std::scoped_lock lock(call.shell.menus().mutex());
    (*node)->icon = std::move(*icon);
  }
  changed(call, **node);
  return nullptr;
}

// Stricter than menu_target: a submenu holds items too, but only a whole menu can be a menu bar.
// popup uses the looser check and so accepts both.
std::expected<Node, std::string> whole_menu_target(const ServiceCall& call) {
  auto node = target(call);
  if (node && (*node)->kind != MenuKind::menu) {
    return std::unexpected("a " + std::string(kind_name((*node)->kind)) + " cannot be a menu bar");
  }
  return node;
}

// Takes the mutex itself, so callers come here without holding it. With no earlier menu the answer
// is null; otherwise the old menu is adopted so that the page gets a usable id for it.
nlohmann::json previous_json(const Node& previous, MenuRegistry& menus) {
  if (!previous) return nullptr;
  std::scoped_lock lock(menus.mutex());
  menus.adopt(previous);
  return nlohmann::json::array({previous->rid, previous->id});
}

// The window named by the `window` argument, else the caller's, with its label.
struct TargetWindow {
  std::string label;
  // Not owned, and never null in a successful result. It is used within the same command and not
  // kept.
  platform::Window* window;
};

std::expected<TargetWindow, std::string> target_window(const ServiceCall& call) {
  auto label = optional_arg<std::string>(call, "window");
  if (!label) return std::unexpected(std::move(label.error()));
  // The caller is known by its webview label, which has to be mapped to the label of its window
  // before the window can be looked up.
  std::string chosen = label->value_or(std::string(WindowRegistry::window_label_of(call.webview_label)));
  platform::Window* window = call.shell.windows().find(chosen);
  if (!window) return std::unexpected("window " + chosen + " not found");
  return TargetWindow{std::move(chosen), window};
}

Result set_as_app_menu(const ServiceCall& call) {
  auto menu = whole_menu_target(call);
  if (!menu) return std::unexpected(std::move(menu.error()));
  MenuRegistry& menus = call.shell.menus();
  // The exchange returns the menu that was set before. show_menus follows without asking is_shown,
  // since the choice of menu has changed and not just its content.
  Node previous = menus.set_app_menu(*menu);
  menus.show_menus();
  return previous_json(previous, menus);
}

Result set_as_window_menu(const ServiceCall& call) {
  auto menu = whole_menu_target(call);
  if (!menu) return std::unexpected(std::move(menu.error()));
  // The window is resolved before anything is set, so an unknown label leaves the present menus
  // alone.
  auto window = target_window(call);
  if (!window) return std::unexpected(std::move(window.error()));
  MenuRegistry& menus = call.shell.menus();
  Node previous = menus.set_window_menu(window->label, *menu);
  menus.show_menus();
  return previous_json(previous, menus);
}

// Registering a submenu as the system's Window or Help menu means something
// only to a desktop with one menu bar for the application; here the menu is
// checked and nothing else happens.
Result set_as_system_submenu(const ServiceCall& call) {
  auto node = target(call);
  if (!node) return std::unexpected(std::move(node.error()));
  if ((*node)->kind != MenuKind::submenu) {
    return std::unexpected("a " + std::string(kind_name((*node)->kind)) + " is not a Submenu");
  }
  return nullptr;
}

Result create_default(const ServiceCall& call) {
  // The menu is only made and reported here; the page has to set it with another command before it
  // serves as a menu bar. Its id is read directly, so make_default_menu must return a node that
  // already has one.
  Node menu = call.shell.menus().make_default_menu();
  return nlohmann::json::array({menu->rid, menu->id});
}

Result popup(const ServiceCall& call) {
  auto menu = menu_target(call);
  if (!menu) return std::unexpected(std::move(menu.error()));
  // This local hides the function target for the rest of the body; menu_target has to be called
  // before or by its own name.
  auto target = target_window(call);
  if (!target) return std::unexpected(std::move(target.error()));
  platform::Window* window = target->window;
  auto at = optional_arg<nlohmann::json>(call, "at");
  if (!at) return std::unexpected(std::move(at.error()));
  std::optional<platform::LogicalPosition> position;
  if (*at) {
    // The position is read with the scale factor of the window that will show the menu, which may
    // not be the caller's window.
    auto read = read_position(call.command, **at, window->scale_factor());
    if (!read) return std::unexpected(std::move(read.error()));
    position = *read;
  }
  // Without an "at" argument the position stays empty and the registry is left to place the menu.
  // A refusal to show becomes an error, so the page does not take null for a visible menu.
  if (!call.shell.menus().popup(**menu, *window, position)) {
    return std::unexpected("window " + target->label + " cannot show a menu now");
  }
  return nullptr;
}

// answer_now takes a handler whose one argument is the call, so the placement is fixed as a
// template argument, giving each of the three commands its own function.
template <Placement Where>
Result placed(const ServiceCall& call) {
  return add_items(call, Where);
}

// The strings are the names pages call, so they must stay as they are even if a handler is
// renamed. Two names share set_as_system_submenu.
constexpr NamedCommand<CommandHandler> kCommands[] = {
    {"new", answer_now<make_node>},
    {"append", answer_now<placed<Placement::append>>},
    {"prepend", answer_now<placed<Placement::prepend>>},
    {"insert", answer_now<placed<Placement::insert>>},
    {"remove", answer_now<remove_item>},
    {"remove_at", answer_now<remove_item_at>},
    {"items", answer_now<list_items>},
    {"get", answer_now<get_item>},
    {"text", answer_now<text>},
    {"set_text", answer_now<set_text>},
    {"is_enabled", answer_now<is_enabled>},
    {"set_enabled", answer_now<set_enabled>},
    {"is_checked", answer_now<is_checked>},
    {"set_checked", answer_now<set_checked>},
    {"set_accelerator", answer_now<set_accelerator>},
    {"set_icon", answer_now<set_icon>},
    {"set_as_app_menu", answer_now<set_as_app_menu>},
    {"set_as_window_menu", answer_now<set_as_window_menu>},
    {"set_as_help_menu_for_nsapp", answer_now<set_as_system_submenu>},
    {"set_as_windows_menu_for_nsapp", answer_now<set_as_system_submenu>},
    {"create_default", answer_now<create_default>},
    {"popup", answer_now<popup>},
};

// Menus are toolkit objects: every command runs on the main thread, where
// page calls arrive, and answers at once.
class MenuService final : public Service {
 public:
  std::string_view name() const override { return "menu"; }
  bool handle(const ServiceCall& call, Reply& reply) override { return run_command(kCommands, call, reply); }
};

}  // namespace

std::unique_ptr<Service> make_menu_service() { return std::make_unique<MenuService>(); }

}  // namespace nuvri
