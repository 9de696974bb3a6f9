/*
 * Pins down the contents of the built-in permission catalogue and the rules for reading it. The
 * fixture tests count and sample the shipped manifests, then pass references through
 * `resolve_reference`, which finds one entry or set, and `expand_references`, which follows sets
 * down to their entries. A reference is either qualified by a manifest key or bare, and a bare one
 * needs a manifest standing in for the missing key. The remaining tests use hand-made data for
 * what the shipped catalogue does not show: cyclic sets, and the JSON form of each kind of scope
 * item.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "access/builtin_catalogue.h"
#include "access/permission_catalogue.h"

namespace nuvri {
namespace {

class BuiltinCatalogue : public ::testing::Test {
 protected:
  // GoogleTest constructs a new fixture object for each test, so each one builds its own
  // catalogue.
  const PermissionCatalogue catalogue = builtin_permission_catalogue();
};

// Totals over the whole catalogue. A changed permission moves these numbers as well as the
// per-manifest ones in `ManifestShapes`, so the two tests must be updated together.
TEST_F(BuiltinCatalogue, HasElevenManifestsAndTheirEntries) {
  std::vector<std::string> keys;
  std::size_t entries = 0;
  std::size_t default_members = 0;
  for (const auto& [key, manifest] : catalogue) {
    keys.push_back(key);
    entries += manifest.permissions.size();
    // An ASSERT, because the lines below dereference `default_set`.
    ASSERT_TRUE(manifest.default_set) << key;
    EXPECT_EQ(manifest.default_set->identifier, "default");
    default_members += manifest.default_set->members.size();
    EXPECT_TRUE(manifest.sets.empty()) << key;
    // An entry is stored under its own identifier. Lookups go by the map key while other code
    // reads `identifier`, so the two must not drift apart.
    for (const auto& [identifier, entry] : manifest.permissions) EXPECT_EQ(identifier, entry.identifier);
  }
  // The vectors are compared position by position, so this checks the iteration order as well:
  // ascending by key, with "core" ahead of "core:app".
  EXPECT_EQ(keys, (std::vector<std::string>{"core", "core:app", "core:event", "core:image", "core:menu", "core:path",
                                            "core:resources", "core:tray", "core:webview", "core:window", "opener"}));
  // The sum of the entry column in `ManifestShapes`: 30 + 8 + 10 + 44 + 16 + 2 + 24 + 36 + 156 + 7
  // = 333. The "core" manifest adds none.
  EXPECT_EQ(entries, 333U);
  // The nine members of "core" plus the defaults column of `ManifestShapes`, which adds up to 95:
  // 9 + 95 = 104.
  EXPECT_EQ(default_members, 104U);
}

TEST_F(BuiltinCatalogue, ManifestShapes) {
  const PermissionManifest& core = catalogue.at("core");
  // "core" has no entries of its own. Its default set only refers to the default sets of other
  // manifests, so granting it reaches permissions solely through expansion.
  EXPECT_TRUE(core.permissions.empty());
  EXPECT_EQ(core.default_set->members.size(), 9U);
  EXPECT_EQ(core.default_set->members.front(), "core:path:default");

  struct Expected {
    const char* key;
    std::size_t entries;
    std::size_t defaults;
  };
  for (const Expected& expected : {Expected{"core:app", 30, 8}, Expected{"core:event", 8, 4},
                                   Expected{"core:image", 10, 5}, Expected{"core:menu", 44, 22},
                                   Expected{"core:path", 16, 8}, Expected{"core:resources", 2, 1},
                                   Expected{"core:tray", 24, 12}, Expected{"core:webview", 36, 4},
                                   Expected{"core:window", 156, 28}, Expected{"opener", 7, 3}}) {
    const PermissionManifest& manifest = catalogue.at(expected.key);
    EXPECT_EQ(manifest.permissions.size(), expected.entries) << expected.key;
    EXPECT_EQ(manifest.default_set->members.size(), expected.defaults) << expected.key;
  }
}

// An entry's identifier is "allow-" or "deny-" followed by the command with its underscores
// written as hyphens: `set_title_bar_style` gives `allow-set-title-bar-style`. Each of the pair
// fills one command list and leaves the other empty.
TEST_F(BuiltinCatalogue, EntriesFollowTheAllowDenyRule) {
  const PermissionManifest& window = catalogue.at("core:window");
  const PermissionEntry& allow = window.permissions.at("allow-set-title-bar-style");
  EXPECT_EQ(allow.allowed_commands, std::vector<std::string>{"set_title_bar_style"});
  EXPECT_TRUE(allow.denied_commands.empty());
  EXPECT_FALSE(allow.scope_allow);
  const PermissionEntry& deny = window.permissions.at("deny-set-title-bar-style");
  EXPECT_EQ(deny.denied_commands, std::vector<std::string>{"set_title_bar_style"});
  EXPECT_TRUE(deny.allowed_commands.empty());

  // Every default member of every service names an allow entry of its own manifest.
  for (const auto& [key, manifest] : catalogue) {
    // The members of "core" are set references such as "core:path:default", not entries, so the
    // rule below does not apply to them.
    if (key == "core") continue;
    for (const std::string& member : manifest.default_set->members) {
      EXPECT_TRUE(member.starts_with("allow-")) << key << " " << member;
      EXPECT_TRUE(manifest.permissions.contains(member)) << key << " " << member;
    }
  }
}

// Why a bare identifier needs a manifest: `allow-set-title` exists for both windows and trays, yet
// is granted by default only for trays. Resolving it against the wrong manifest would grant
// something else.
TEST_F(BuiltinCatalogue, IdentifiersAreUniqueOnlyWithinTheirManifest) {
  const auto& window = catalogue.at("core:window");
  const auto& tray = catalogue.at("core:tray");
  ASSERT_TRUE(window.permissions.contains("allow-set-title"));
  ASSERT_TRUE(tray.permissions.contains("allow-set-title"));
  auto in_defaults = [](const PermissionManifest& manifest, const std::string& id) {
    const auto& members = manifest.default_set->members;
    return std::find(members.begin(), members.end(), id) != members.end();
  };
  EXPECT_TRUE(in_defaults(tray, "allow-set-title"));
  EXPECT_FALSE(in_defaults(window, "allow-set-title"));
}

TEST_F(BuiltinCatalogue, LookupsAreCaseSensitive) {
  EXPECT_FALSE(catalogue.contains("Core:window"));
  EXPECT_FALSE(catalogue.contains("OPENER"));
  EXPECT_FALSE(catalogue.at("core:window").permissions.contains("Allow-title"));
  // A wrong case fails in either part of a reference: here in the entry's identifier, on the next
  // line in the manifest key.
  EXPECT_FALSE(resolve_reference(catalogue, "core:window:Allow-title", std::nullopt));
  EXPECT_FALSE(resolve_reference(catalogue, "Core:window:default", std::nullopt));
}

// An entry with a scope but no commands. Derivation turns such a scope into the global scope of
// the service rather than tying it to a command.
TEST_F(BuiltinCatalogue, OpenerDefaultUrlsCarriesFourScopeValues) {
  const PermissionEntry& entry = catalogue.at("opener").permissions.at("allow-default-urls");
  EXPECT_TRUE(entry.allowed_commands.empty());
  EXPECT_TRUE(entry.denied_commands.empty());
  EXPECT_FALSE(entry.scope_deny);
  ASSERT_TRUE(entry.scope_allow);
  std::vector<nlohmann::json> converted;
  for (const ScopeItem& item : *entry.scope_allow) converted.push_back(to_json(item));
  // The order counts too, since the vectors are compared item by item. nlohmann reads a braced
  // list of pairs that start with a string as an object, so each element is `{"url": ...}`.
  EXPECT_EQ(converted, (std::vector<nlohmann::json>{{{"url", "mailto:*"}}, {{"url", "tel:*"}},
                                                    {{"url", "http://*"}}, {{"url", "https://*"}}}));
}

TEST_F(BuiltinCatalogue, ResolvesReferences) {
  struct Case {
    const char* reference;
    // The manifest key to assume for a reference that names none. The first and last cases are
    // qualified and need no such key; the two in the middle are bare and would fail without it.
    std::optional<std::string_view> standing_in;
    const char* manifest;
    const char* identifier;  // of the entry, or "default" for a set
  };
  for (const Case& c : {Case{"core:tray:default", std::nullopt, "core:tray", "default"},
                        Case{"allow-size", "core:image", "core:image", "allow-size"},
                        Case{"default", "opener", "opener", "default"},
                        Case{"core:default", std::nullopt, "core", "default"}}) {
    auto resolved = resolve_reference(catalogue, c.reference, c.standing_in);
    ASSERT_TRUE(resolved) << c.reference << ": " << resolved.error();
    EXPECT_EQ(resolved->manifest_key, c.manifest);
    // The target is a variant of two pointers. "core:tray:default" ends in the set branch, and
    // "allow-size" with "core:image" standing in ends in the entry branch.
    if (const auto* entry = std::get_if<const PermissionEntry*>(&resolved->target)) {
      EXPECT_EQ((*entry)->identifier, c.identifier);
    } else {
      EXPECT_EQ(std::get<const PermissionSet*>(resolved->target)->identifier, c.identifier);
    }
  }
}

TEST_F(BuiltinCatalogue, UnresolvableReferencesAreErrors) {
  // In turn: a bare identifier with no manifest standing in, an unknown manifest, an unknown entry
  // of a known manifest, and a known manifest with nothing after the colon.
  for (const char* reference : {"allow-title", "core:nothing:default", "core:window:allow-nothing", "opener:"}) {
    auto resolved = resolve_reference(catalogue, reference, std::nullopt);
    ASSERT_FALSE(resolved) << reference;
    EXPECT_NE(resolved.error().find('"'), std::string::npos) << resolved.error();
  }
}

TEST_F(BuiltinCatalogue, ExpandsDefaultSets) {
  auto core = expand_references(catalogue, catalogue.at("core").default_set->members, "core");
  ASSERT_TRUE(core) << core.error();
  // The defaults of the nine core services: 8 + 4 + 5 + 22 + 8 + 1 + 12 + 4 + 28 = 92. Expansion
  // lists entries only, so the nine set references are not counted themselves.
  EXPECT_EQ(core->size(), 92U);
  // Stored order: the path service's defaults come first.
  EXPECT_EQ(core->front().manifest_key, "core:path");
  EXPECT_EQ(core->front().entry->identifier, "allow-resolve-directory");

  auto opener = expand_references(catalogue, catalogue.at("opener").default_set->members, "opener");
  ASSERT_TRUE(opener) << opener.error();
  ASSERT_EQ(opener->size(), 3U);
  EXPECT_EQ(opener->back().entry->identifier, "allow-default-urls");
}

TEST(PermissionExpansion, CountsEachEntryOnceAndSurvivesCycles) {
  PermissionCatalogue catalogue;
  PermissionManifest& manifest = catalogue["svc"];
  manifest.permissions.emplace("allow-a", PermissionEntry{.identifier = "allow-a", .allowed_commands = {"a"}});
  manifest.permissions.emplace("allow-b", PermissionEntry{.identifier = "allow-b", .allowed_commands = {"b"}});
  // "both" names `allow-a` twice, once bare and once qualified, and refers back to the default set
  // that contains it. An expansion without a record of visited sets would never end.
  manifest.sets.emplace("both", PermissionSet{"both", "", {"allow-a", "allow-b", "svc:allow-a", "default"}});
  manifest.default_set = PermissionSet{"default", "", {"allow-b", "both", "allow-a"}};

  auto reached = expand_references(catalogue, manifest.default_set->members, "svc");
  ASSERT_TRUE(reached) << reached.error();
  ASSERT_EQ(reached->size(), 2U);
  // Entries stay in the order they are first reached. The default set starts with `allow-b`;
  // "both" then repeats it and adds `allow-a`; every later mention is a duplicate, which leaves
  // two.
  EXPECT_EQ((*reached)[0].entry->identifier, "allow-b");
  EXPECT_EQ((*reached)[1].entry->identifier, "allow-a");

  // One unknown member fails the whole expansion, even when it sits in a nested set, instead of
  // being skipped.
  manifest.sets.at("both").members.push_back("allow-missing");
  EXPECT_FALSE(expand_references(catalogue, manifest.default_set->members, "svc"));
}

TEST(ScopeItemJson, ConvertsEveryKind) {
  auto real = ScopeItem::real(2.5);
  ASSERT_TRUE(real);
  const ScopeItem item = ScopeItem::map({
      {"null", ScopeItem::null()},
      {"flag", ScopeItem::boolean(true)},
      {"big", ScopeItem::integer(INT64_MAX)},
      {"negative", ScopeItem::integer(-3)},
      {"real", *real},
      {"list", ScopeItem::list({ScopeItem::text("x"), ScopeItem::integer(0)})},
  });
  const nlohmann::json json = to_json(item);
  EXPECT_EQ(json, nlohmann::json::parse(R"({"null":null,"flag":true,"big":9223372036854775807,"negative":-3,
                                            "real":2.5,"list":["x",0]})"));
  // nlohmann compares numbers by value across its integer types, so the equality above would not
  // notice a signed zero or maximum. The kind is therefore checked separately: non-negative
  // integers become unsigned, as its parser makes them.
  EXPECT_TRUE(json.at("big").is_number_unsigned());
  EXPECT_TRUE(json.at("list").at(1).is_number_unsigned());
  // `is_number_integer()` is also true for unsigned values, so the second half is needed to show
  // that -3 is stored as signed.
  EXPECT_TRUE(json.at("negative").is_number_integer() && !json.at("negative").is_number_unsigned());
  EXPECT_TRUE(json.at("real").is_number_float());
}

// JSON has no notation for infinity or NaN, so a real scope item is refused when it is created,
// before it can reach `to_json`.
TEST(ScopeItemJson, RejectsNonFiniteNumbers) {
  EXPECT_FALSE(ScopeItem::real(std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(ScopeItem::real(std::numeric_limits<double>::quiet_NaN()));
}

}  // namespace
}  // namespace nuvri
