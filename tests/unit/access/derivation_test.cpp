/*
 * Checks how grants become the access tables. `derive_access` expands a grant's permissions
 * through the catalogue and fills four tables: allowed commands, denied commands, scopes tied to
 * commands, and global scopes held per service. The shipped catalogue and main-window grant are
 * compared with a complete expected list, and the authority built from them is checked for the
 * same sizes. A small fixture catalogue covers denials, command scopes and remote grants, which
 * the shipped tables lack. The last test feeds in broken grants and expects an error that names
 * the culprit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "access/builtin_access.h"
#include "access/builtin_catalogue.h"
#include "access/rule_derivation.h"

namespace nuvri {
namespace {

// The full set of commands the main window may call, as "plugin:service|command"; the "core:" of a
// manifest key is dropped. It is compared in order with the keys of the derived table, so a new
// command must go in at its sorted place. A change to a default set shows up here as a difference.
const std::vector<std::string> allowed_commands{
    "plugin:app|bundle_type",
    "plugin:app|identifier",
    "plugin:app|name",
    "plugin:app|register_listener",
    "plugin:app|remove_listener",
    "plugin:app|shell_version",
    "plugin:app|supports_multiple_windows",
    "plugin:app|version",
    "plugin:event|emit",
    "plugin:event|emit_to",
    "plugin:event|listen",
    "plugin:event|unlisten",
    "plugin:image|from_bytes",
    "plugin:image|from_path",
    "plugin:image|new",
    "plugin:image|rgba",
    "plugin:image|size",
    "plugin:menu|append",
    "plugin:menu|create_default",
    "plugin:menu|get",
    "plugin:menu|insert",
    "plugin:menu|is_checked",
    "plugin:menu|is_enabled",
    "plugin:menu|items",
    "plugin:menu|new",
    "plugin:menu|popup",
    "plugin:menu|prepend",
    "plugin:menu|remove",
    "plugin:menu|remove_at",
    "plugin:menu|set_accelerator",
    "plugin:menu|set_as_app_menu",
    "plugin:menu|set_as_help_menu_for_nsapp",
    "plugin:menu|set_as_window_menu",
    "plugin:menu|set_as_windows_menu_for_nsapp",
    "plugin:menu|set_checked",
    "plugin:menu|set_enabled",
    "plugin:menu|set_icon",
    "plugin:menu|set_text",
    "plugin:menu|text",
    "plugin:opener|open_url",
    "plugin:opener|reveal_item_in_dir",
    "plugin:path|basename",
    "plugin:path|dirname",
    "plugin:path|extname",
    "plugin:path|is_absolute",
    "plugin:path|join",
    "plugin:path|normalize",
    "plugin:path|resolve",
    "plugin:path|resolve_directory",
    "plugin:resources|close",
    "plugin:tray|get_by_id",
    "plugin:tray|new",
    "plugin:tray|remove_by_id",
    "plugin:tray|set_icon",
    "plugin:tray|set_icon_as_template",
    "plugin:tray|set_icon_with_as_template",
    "plugin:tray|set_menu",
    "plugin:tray|set_show_menu_on_left_click",
    "plugin:tray|set_temp_dir_path",
    "plugin:tray|set_title",
    "plugin:tray|set_tooltip",
    "plugin:tray|set_visible",
    "plugin:webview|get_all_webviews",
    "plugin:webview|internal_toggle_devtools",
    "plugin:webview|webview_position",
    "plugin:webview|webview_size",
    "plugin:window|activity_name",
    "plugin:window|available_monitors",
    "plugin:window|current_monitor",
    "plugin:window|cursor_position",
    "plugin:window|get_all_windows",
    "plugin:window|inner_position",
    "plugin:window|inner_size",
    "plugin:window|internal_toggle_maximize",
    "plugin:window|is_always_on_top",
    "plugin:window|is_closable",
    "plugin:window|is_decorated",
    "plugin:window|is_enabled",
    "plugin:window|is_focused",
    "plugin:window|is_fullscreen",
    "plugin:window|is_maximizable",
    "plugin:window|is_maximized",
    "plugin:window|is_minimizable",
    "plugin:window|is_minimized",
    "plugin:window|is_resizable",
    "plugin:window|is_visible",
    "plugin:window|monitor_from_point",
    "plugin:window|outer_position",
    "plugin:window|outer_size",
    "plugin:window|primary_monitor",
    "plugin:window|scale_factor",
    "plugin:window|scene_identifier",
    "plugin:window|theme",
    "plugin:window|title",
};

TEST(BuiltinDerivation, GivesExactlyTheShippedTables) {
  const PermissionCatalogue catalogue = builtin_permission_catalogue();
  const AccessGrant grant = main_window_grant();

  auto reached = expand_references(catalogue, grant.permissions, std::nullopt);
  ASSERT_TRUE(reached) << reached.error();
  // 95 entries but only 94 commands: the opener's `allow-default-urls` names no command and
  // contributes just the global scope checked at the end. The number also equals the 92 entries
  // reached from the defaults of "core" plus the opener's 3.
  EXPECT_EQ(reached->size(), 95U);

  // Wraps the single grant as a span of one element without copying it.
  auto derived = derive_access(catalogue, std::span(&grant, 1));
  ASSERT_TRUE(derived) << derived.error();

  std::vector<std::string> names;
  for (const auto& [name, rules] : derived->allowed) {
    names.push_back(name);
    // Each command has a single rule, since one grant for local pages reaches it through one
    // entry. ASSERT stops the test before `front()` could be called on an empty list.
    ASSERT_EQ(rules.size(), 1U) << name;
    const CommandRule& rule = rules.front();
    EXPECT_TRUE(std::holds_alternative<LocalPages>(rule.origin)) << name;
    ASSERT_EQ(rule.windows.size(), 1U) << name;
    EXPECT_EQ(rule.windows.front().source(), "main");
    // The grant names a window and no webview, so the rule is bound by the window label alone.
    EXPECT_TRUE(rule.webviews.empty()) << name;
    // No key, because no shipped entry that is reached here combines commands with a scope. For
    // the same reason `command_scopes` is empty below.
    EXPECT_FALSE(rule.scope_key) << name;
  }
  EXPECT_EQ(names, allowed_commands);
  EXPECT_TRUE(derived->denied.empty());
  EXPECT_TRUE(derived->command_scopes.empty());

  // Only the opener has scope values among the granted permissions. The other services get no
  // record at all, not an empty one.
  ASSERT_EQ(derived->global_scopes.size(), 1U);
  const ScopeLists& opener = derived->global_scopes.at("opener");
  EXPECT_TRUE(opener.deny.empty());
  std::vector<std::string> urls;
  for (const ScopeItem& item : opener.allow) urls.push_back(to_json(item).at("url").get<std::string>());
  EXPECT_EQ(urls, (std::vector<std::string>{"mailto:*", "tel:*", "http://*", "https://*"}));
}

TEST(BuiltinDerivation, AuthorityHoldsTheDerivedTables) {
  auto authority = build_builtin_authority();
  ASSERT_TRUE(authority) << authority.error();
  // The authority must keep what derivation produced: 94 is the length of `allowed_commands`, and
  // 11 the number of manifests in the catalogue.
  EXPECT_EQ((*authority)->allowed().size(), 94U);
  EXPECT_EQ((*authority)->catalogue().size(), 11U);
  EXPECT_TRUE((*authority)->global_scopes().contains("opener"));
  EXPECT_FALSE((*authority)->checks_app_commands());
}

// A small catalogue that exercises what the shipped one does not: scoped
// commands, denials and remote grants.
PermissionCatalogue fixture_catalogue() {
  PermissionCatalogue catalogue;
  PermissionManifest& fs = catalogue["fs"];
  // One entry with two commands and a scope. The scope belongs to both commands, so derivation has
  // to tie it to their rules instead of making it global.
  fs.permissions.emplace("allow-read", PermissionEntry{
                                           .identifier = "allow-read",
                                           .allowed_commands = {"read", "stat"},
                                           .scope_allow = std::vector{ScopeItem::text("/data/*")},
                                           .scope_deny = std::vector{ScopeItem::text("/data/secret")},
                                       });
  fs.permissions.emplace("deny-write", PermissionEntry{.identifier = "deny-write", .denied_commands = {"write"}});
  // A scope without commands has no rule to hang on and becomes part of the global scope of "fs".
  fs.permissions.emplace("scope-home", PermissionEntry{
                                           .identifier = "scope-home",
                                           .scope_allow = std::vector{ScopeItem::text("/home")},
                                       });
  // The default set gathers all three kinds, so the single reference "fs:default" exercises each
  // of them.
  fs.default_set = PermissionSet{"default", "", {"allow-read", "deny-write", "scope-home"}};
  return catalogue;
}

TEST(Derivation, ScopedAndDeniedEntriesAndRemoteGrants) {
  const PermissionCatalogue catalogue = fixture_catalogue();
  // One remote grant with two URL patterns. A rule holds a single origin, so every allowed command
  // gets one rule per pattern, while both rules serve the same scope.
  const std::vector<AccessGrant> grants{{
      .identifier = "remote",
      .remote_urls = std::vector<std::string>{"https://a.example/*", "https://b.example/*"},
      .windows = {"main"},
      .webviews = {"view-*"},
      .permissions = {"fs:default"},
  }};
  auto derived = derive_access(catalogue, grants);
  ASSERT_TRUE(derived) << derived.error();

  const auto& read = derived->allowed.at("plugin:fs|read");
  ASSERT_EQ(read.size(), 2U);  // one rule per URL pattern
  // The rules follow the order of `remote_urls`. `std::get` throws if a rule was derived for local
  // pages instead.
  EXPECT_EQ(std::get<RemotePages>(read[0].origin).pattern.source(), "https://a.example/*");
  EXPECT_EQ(std::get<RemotePages>(read[1].origin).pattern.source(), "https://b.example/*");
  ASSERT_TRUE(read[0].scope_key);
  // `read` and `stat` come from the same entry and share its key, so the scope is stored once and
  // looked up through either command.
  EXPECT_EQ(derived->allowed.at("plugin:fs|stat")[0].scope_key, read[0].scope_key);
  const ScopeLists& scope = derived->command_scopes.at(*read[0].scope_key);
  EXPECT_EQ(scope.allow, std::vector{ScopeItem::text("/data/*")});
  EXPECT_EQ(scope.deny, std::vector{ScopeItem::text("/data/secret")});

  ASSERT_TRUE(derived->denied.contains("plugin:fs|write"));
  // The entry only denies, so `write` must appear in the denied table and leave no trace among the
  // allowed commands.
  EXPECT_FALSE(derived->allowed.contains("plugin:fs|write"));
  EXPECT_EQ(derived->global_scopes.at("fs").allow, std::vector{ScopeItem::text("/home")});
}

// Each grant has one defect, and the error must contain the text that identifies it, so that
// whoever wrote the grant can find it.
TEST(Derivation, ReportsBrokenGrants) {
  const PermissionCatalogue catalogue = builtin_permission_catalogue();
  struct Case {
    const char* what;
    AccessGrant grant;
    const char* message_part;
  };
  const std::vector<Case> cases{
      {"unknown set", {.identifier = "g", .windows = {"main"}, .permissions = {"core:nope:default"}}, "core:nope"},
      {"unknown entry",
       {.identifier = "g", .windows = {"main"}, .permissions = {"core:window:allow-fly"}},
       "allow-fly"},
      {"bare reference", {.identifier = "g", .windows = {"main"}, .permissions = {"allow-title"}}, "allow-title"},
      {"bad window glob", {.identifier = "g", .windows = {"ma[in"}, .permissions = {"core:default"}}, "ma[in"},
      {"bad URL pattern",
       {.identifier = "g",
        .remote_urls = std::vector<std::string>{"/relative/*"},
        .windows = {"main"},
        .permissions = {"core:default"}},
       "/relative/*"},
      {"remote without URL",
       {.identifier = "g",
        .remote_urls = std::vector<std::string>{},
        .windows = {"main"},
        .permissions = {"core:default"}},
       "URL pattern"},
  };
  for (const Case& c : cases) {
    auto derived = derive_access(catalogue, std::span(&c.grant, 1));
    // ASSERT, because `error()` may only be read when the derivation has failed.
    ASSERT_FALSE(derived) << c.what;
    EXPECT_NE(derived.error().find(c.message_part), std::string::npos) << c.what << ": " << derived.error();
  }
}

}  // namespace
}  // namespace nuvri
