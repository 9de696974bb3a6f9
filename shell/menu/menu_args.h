#pragma once
// The menu service's arguments that are more than a plain value: predefined
// item kinds, item references, shortcuts, icons and pop-up positions. Each
// reader takes the value a page sent and gives a value or the text it sees.
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/platform.h"
#include "shell/menu/menu_node.h"
#include "shell/runtime/resource_table.h"
#include "web/menu/menu_model.h"

namespace nuvri {

// What a predefined item is: a separator, or a standard item with its action.
struct PredefinedKind {
  bool separator = false;
  MenuAction action = MenuAction::none;
  // {"About": {...}}: what the page gave for the panel (missing fields are
  // the application's own).
  std::optional<nlohmann::json> about_metadata;
};

// "Separator", "Copy", ..., "About" or {"About": metadata-or-null}.
std::expected<PredefinedKind, std::string> read_predefined_kind(const nlohmann::json& value);

// The About panel's options from a page's metadata ({name, version,
// copyright, authors, comments, website, license}), filled with `defaults`.
std::expected<AboutOptions, std::string> read_about_metadata(std::string_view command, const nlohmann::json& value,
                                                             const AboutOptions& defaults);

// A menu or item as the page API refers to one: [rid, kind].
struct ItemReference {
  ResourceId rid = 0;
  std::optional<MenuKind> kind;
};
std::expected<ItemReference, std::string> read_item_reference(const nlohmann::json& value);

// Null for none, or a shortcut text (web/menu/menu_accelerator.h).
std::expected<std::optional<Accelerator>, std::string> read_accelerator(const nlohmann::json& value);

// Whether `name` is one of the system's named icons as the page API lists them.
bool is_native_icon(std::string_view name);

// {"Logical": {x, y}}, {"Physical": {x, y}} or a bare {x, y} (logical); a
// physical one is divided by the window's scale factor.
std::expected<platform::LogicalPosition, std::string> read_position(std::string_view command,
                                                                   const nlohmann::json& value, double scale_factor);

}  // namespace nuvri
