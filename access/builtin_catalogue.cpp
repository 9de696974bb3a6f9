/*
 * Expands compiled-in lists of names into one permission manifest per catalogue key. Each command
 * yields an allow and a deny entry, and the list of defaults becomes the manifest's default set.
 * One opener entry carries URL scopes instead of a command, so it is added by hand after the loop.
 * Default names are copied without a check against the commands, so a renamed command needs its
 * default name changed as well.
 */
#include "access/builtin_catalogue.h"

#include <algorithm>
#include <array>
#include <span>

namespace nuvri {
namespace {

using Names = std::span<const std::string_view>;

// Every command has an "allow-" and a "deny-" twin, so the sources list the
// commands and the default sets only; the entries follow from the rule.
struct ManifestSource {
  // The part of a permission text before its last colon: "core:app" in "core:app:default".
  std::string_view key;
  // Spelled with underscores, without the service prefix. The span does not own the names; it
  // views the constant arrays below.
  Names commands;
  // Permission names rather than commands: hyphenated and prefixed, as in "allow-emit-to", or for
  // "core" the full names of other sets.
  Names default_members;
};

// Names the default set of each "core:" manifest below, so a new core service has to be added here
// to be part of "core:default". The opener is not included, which is why the built-in grant lists
// it separately.
constexpr std::array<std::string_view, 9> kCoreDefaults{
    "core:path:default",   "core:event:default", "core:window:default",
    "core:webview:default", "core:app:default",  "core:image:default",
    "core:resources:default", "core:menu:default", "core:tray:default",
};

// The array sizes are written out by hand. Too many names fail to compile, but too few leave empty
// names at the end, and an empty command would produce entries called "allow-" and "deny-".
constexpr std::array<std::string_view, 15> kAppCommands{
    "app_hide", "app_show", "bundle_type", "default_window_icon", "fetch_data_store_identifiers",
    "identifier", "name", "register_listener", "remove_data_store", "remove_listener",
    "set_app_theme", "set_dock_visibility", "shell_version", "supports_multiple_windows", "version",
};
// Covers 8 of the 15 commands. Hiding and showing the app, its theme, dock visibility, the data
// stores and the default window icon need a grant that names them.
constexpr std::array<std::string_view, 8> kAppDefaults{
    "allow-version", "allow-name", "allow-shell-version", "allow-identifier",
    "allow-bundle-type", "allow-register-listener", "allow-remove-listener", "allow-supports-multiple-windows",
};

constexpr std::array<std::string_view, 4> kEventCommands{"emit", "emit_to", "listen", "unlisten"};
// All four event commands are on by default.
constexpr std::array<std::string_view, 4> kEventDefaults{"allow-listen", "allow-unlisten", "allow-emit",
                                                         "allow-emit-to"};

constexpr std::array<std::string_view, 5> kImageCommands{"from_bytes", "from_path", "new", "rgba", "size"};
constexpr std::array<std::string_view, 5> kImageDefaults{"allow-new", "allow-from-bytes", "allow-from-path",
                                                         "allow-rgba", "allow-size"};

constexpr std::array<std::string_view, 22> kMenuCommands{
    "append", "create_default", "get", "insert", "is_checked", "is_enabled", "items", "new",
    "popup", "prepend", "remove", "remove_at", "set_accelerator", "set_as_app_menu",
    "set_as_help_menu_for_nsapp", "set_as_window_menu", "set_as_windows_menu_for_nsapp",
    "set_checked", "set_enabled", "set_icon", "set_text", "text",
};
// Covers all 22 menu commands in a different order from the list above. The names for
// set_as_window_menu and set_as_windows_menu_for_nsapp look alike but belong to two commands.
constexpr std::array<std::string_view, 22> kMenuDefaults{
    "allow-new", "allow-append", "allow-prepend", "allow-insert", "allow-remove", "allow-remove-at",
    "allow-items", "allow-get", "allow-popup", "allow-create-default", "allow-set-as-app-menu",
    "allow-set-as-window-menu", "allow-text", "allow-set-text", "allow-is-enabled", "allow-set-enabled",
    "allow-set-accelerator", "allow-set-as-windows-menu-for-nsapp", "allow-set-as-help-menu-for-nsapp",
    "allow-is-checked", "allow-set-checked", "allow-set-icon",
};

constexpr std::array<std::string_view, 8> kPathCommands{
    "basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory",
};
constexpr std::array<std::string_view, 8> kPathDefaults{
    "allow-resolve-directory", "allow-resolve", "allow-normalize", "allow-join",
    "allow-dirname", "allow-extname", "allow-basename", "allow-is-absolute",
};

// The window service has a "close" too; the two stay apart because each manifest holds its own
// entries.
constexpr std::array<std::string_view, 1> kResourcesCommands{"close"};
constexpr std::array<std::string_view, 1> kResourcesDefaults{"allow-close"};

constexpr std::array<std::string_view, 12> kTrayCommands{
    "get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_icon_with_as_template",
    "set_menu", "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip", "set_visible",
};
// All 12 tray commands are on by default, including those that change or remove an icon.
constexpr std::array<std::string_view, 12> kTrayDefaults{
    "allow-new", "allow-get-by-id", "allow-remove-by-id", "allow-set-icon", "allow-set-menu",
    "allow-set-tooltip", "allow-set-title", "allow-set-visible", "allow-set-temp-dir-path",
    "allow-set-icon-as-template", "allow-set-icon-with-as-template", "allow-set-show-menu-on-left-click",
};

constexpr std::array<std::string_view, 18> kWebviewCommands{
    "clear_all_browsing_data", "create_webview", "create_webview_window", "get_all_webviews",
    "internal_toggle_devtools", "print", "reparent", "set_webview_auto_resize",
    "set_webview_background_color", "set_webview_focus", "set_webview_position", "set_webview_size",
    "set_webview_zoom", "webview_close", "webview_hide", "webview_position", "webview_show", "webview_size",
};
// Three queries and the devtools toggle. Creating, closing, moving or resizing a web view, or
// clearing browsing data, takes a further permission.
constexpr std::array<std::string_view, 4> kWebviewDefaults{
    "allow-get-all-webviews", "allow-webview-position", "allow-webview-size", "allow-internal-toggle-devtools",
};

constexpr std::array<std::string_view, 78> kWindowCommands{
    "activity_name", "available_monitors", "center", "close", "create", "current_monitor",
    "cursor_position", "destroy", "get_all_windows", "hide", "inner_position", "inner_size",
    "internal_toggle_maximize", "is_always_on_top", "is_closable", "is_decorated", "is_enabled",
    "is_focused", "is_fullscreen", "is_maximizable", "is_maximized", "is_minimizable", "is_minimized",
    "is_resizable", "is_visible", "maximize", "minimize", "monitor_from_point", "outer_position",
    "outer_size", "primary_monitor", "request_user_attention", "scale_factor", "scene_identifier",
    "set_always_on_bottom", "set_always_on_top", "set_background_color", "set_badge_count",
    "set_badge_label", "set_closable", "set_content_protected", "set_cursor_grab", "set_cursor_icon",
    "set_cursor_position", "set_cursor_visible", "set_decorations", "set_effects", "set_enabled",
    "set_focus", "set_focusable", "set_fullscreen", "set_icon", "set_ignore_cursor_events",
    "set_max_size", "set_maximizable", "set_min_size", "set_minimizable", "set_overlay_icon",
    "set_position", "set_progress_bar", "set_resizable", "set_shadow", "set_simple_fullscreen",
    "set_size", "set_size_constraints", "set_skip_taskbar", "set_theme", "set_title",
    "set_title_bar_style", "set_visible_on_all_workspaces", "show", "start_dragging",
    "start_resize_dragging", "theme", "title", "toggle_maximize", "unmaximize", "unminimize",
};
// Queries only, apart from the internal maximize toggle. No "set_" command is included, so a page
// that changes its window's title or size needs more than the default set, and the plain
// toggle_maximize is left out as well.
constexpr std::array<std::string_view, 28> kWindowDefaults{
    "allow-get-all-windows", "allow-scale-factor", "allow-inner-position", "allow-outer-position",
    "allow-inner-size", "allow-outer-size", "allow-is-fullscreen", "allow-is-minimized",
    "allow-is-maximized", "allow-is-focused", "allow-is-decorated", "allow-is-resizable",
    "allow-is-maximizable", "allow-is-minimizable", "allow-is-closable", "allow-is-visible",
    "allow-is-enabled", "allow-title", "allow-current-monitor", "allow-primary-monitor",
    "allow-monitor-from-point", "allow-available-monitors", "allow-cursor-position", "allow-theme",
    "allow-is-always-on-top", "allow-activity-name", "allow-scene-identifier", "allow-internal-toggle-maximize",
};

constexpr std::array<std::string_view, 3> kOpenerCommands{"open_path", "open_url", "reveal_item_in_dir"};
// Leaves out open_path. The last name matches no command above; its entry comes from
// opener_default_urls_entry.
constexpr std::array<std::string_view, 3> kOpenerDefaults{"allow-open-url", "allow-reveal-item-in-dir",
                                                          "allow-default-urls"};
constexpr std::array<std::string_view, 4> kOpenerDefaultUrls{"mailto:*", "tel:*", "http://*", "https://*"};

// "core" has no commands of its own, so its manifest holds nothing but the default set that
// gathers the others.
constexpr std::array<ManifestSource, 11> kManifestSources{{
    {"core", {}, kCoreDefaults},
    {"core:app", kAppCommands, kAppDefaults},
    {"core:event", kEventCommands, kEventDefaults},
    {"core:image", kImageCommands, kImageDefaults},
    {"core:menu", kMenuCommands, kMenuDefaults},
    {"core:path", kPathCommands, kPathDefaults},
    {"core:resources", kResourcesCommands, kResourcesDefaults},
    {"core:tray", kTrayCommands, kTrayDefaults},
    {"core:webview", kWebviewCommands, kWebviewDefaults},
    {"core:window", kWindowCommands, kWindowDefaults},
    {"opener", kOpenerCommands, kOpenerDefaults},
}};

// Only the permission name changes: "emit_to" becomes "emit-to", while the entry keeps the command
// as "emit_to". Commands that differ only in "_" and "-" would end up with the same name.
std::string permission_suffix(std::string_view command) {
  std::string suffix{command};
  std::ranges::replace(suffix, '_', '-');
  return suffix;
}

// The identifier is both key and field, so it is copied out before the entry is moved away.
void add_entry(PermissionManifest& manifest, PermissionEntry entry) {
  std::string key = entry.identifier;
  manifest.permissions.emplace(std::move(key), std::move(entry));
}

// A source with n commands gives 2n entries: the four of "core:event" become eight, from
// "allow-emit" to "deny-unlisten".
PermissionManifest build_manifest(const ManifestSource& source) {
  PermissionManifest manifest;
  for (const std::string_view command : source.commands) {
    const std::string suffix = permission_suffix(command);
    add_entry(manifest, {.identifier = "allow-" + suffix, .allowed_commands = {std::string(command)}});
    add_entry(manifest, {.identifier = "deny-" + suffix, .denied_commands = {std::string(command)}});
  }
  manifest.default_set = PermissionSet{
      .identifier = "default",
      .description = {},
      .members = {source.default_members.begin(), source.default_members.end()},
  };
  return manifest;
}

// Holds scope items only and names no command, so by itself it lists nothing to run. Each pattern
// becomes a map with one field, such as "url" set to "mailto:*".
PermissionEntry opener_default_urls_entry() {
  std::vector<ScopeItem> allow;
  allow.reserve(kOpenerDefaultUrls.size());
  for (const std::string_view url : kOpenerDefaultUrls) {
    allow.push_back(ScopeItem::map({{"url", ScopeItem::text(std::string(url))}}));
  }
  return {.identifier = "allow-default-urls", .scope_allow = std::move(allow)};
}

}  // namespace

PermissionCatalogue builtin_permission_catalogue() {
  PermissionCatalogue catalogue;
  for (const ManifestSource& source : kManifestSources) {
    catalogue.emplace(std::string(source.key), build_manifest(source));
  }
  // Has to follow the loop, since at() throws while the "opener" manifest does not exist. Unlike
  // the entries made from commands, this one gets no "deny-" twin.
  add_entry(catalogue.at("opener"), opener_default_urls_entry());
  return catalogue;
}

}  // namespace nuvri
