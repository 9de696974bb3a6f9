/*
 * Derives the allow and deny rules and the scope tables from a list of grants. For each grant it
 * first compiles the origins and label patterns, then expands the permission references, and
 * finally writes rules or scopes for every entry reached. All grants add to one shared result,
 * which also supplies the next scope key. An error in any grant discards the whole result.
 */
#include "access/rule_derivation.h"

namespace nuvri {
namespace {

// Keeps the order of the texts and stops at the first that fails to compile.
std::expected<std::vector<GlobPattern>, std::string> compile_globs(const std::vector<std::string>& texts) {
  std::vector<GlobPattern> patterns;
  patterns.reserve(texts.size());
  for (const std::string& text : texts) {
    auto compiled = GlobPattern::compile(text);
    if (!compiled) return std::unexpected(std::move(compiled.error()));
    patterns.push_back(std::move(*compiled));
  }
  return patterns;
}

// An absent URL list means local pages, whereas a list that is present but empty is an error. On
// success there is at least one origin.
std::expected<std::vector<RuleOrigin>, std::string> grant_origins(const AccessGrant& grant) {
  if (!grant.remote_urls) return std::vector<RuleOrigin>{LocalPages{}};
  // A rule carries one pattern, so a grant for several URLs gives a rule per URL.
  std::vector<RuleOrigin> origins;
  for (const std::string& text : *grant.remote_urls) {
    auto pattern = UrlPattern::parse(text);
    if (!pattern) return std::unexpected(std::move(pattern.error()));
    origins.emplace_back(RemotePages{std::move(*pattern)});
  }
  // Without a pattern the grant would leave empty rule lists behind.
  if (origins.empty()) return std::unexpected(std::string("a grant for remote pages needs a URL pattern"));
  return origins;
}

void append(std::vector<ScopeItem>& to, const std::optional<std::vector<ScopeItem>>& items) {
  if (items) to.insert(to.end(), items->begin(), items->end());
}

// The compiled parts that all rules of one grant share. They are copied into each rule, so the
// tables don't depend on this object's lifetime.
struct GrantRules {
  std::vector<RuleOrigin> origins;
  std::vector<GlobPattern> windows;
  std::vector<GlobPattern> webviews;

  // Adds one rule per origin under `name`: two URLs and three commands make six rules. Indexing
  // creates the list even with no origins, which is why `grant_origins` refuses to return none.
  void add(RuleTable& table, const std::string& name, std::optional<std::uint64_t> scope_key) const {
    auto& rules = table[name];
    for (const RuleOrigin& origin : origins) rules.push_back({origin, windows, webviews, scope_key});
  }
};

std::expected<void, std::string> derive_grant(const PermissionCatalogue& catalogue, const AccessGrant& grant,
                                              DerivedAccess& out) {
  auto origins = grant_origins(grant);
  if (!origins) return std::unexpected("grant " + grant.identifier + ": " + origins.error());
  auto windows = compile_globs(grant.windows);
  if (!windows) return std::unexpected("grant " + grant.identifier + ": " + windows.error());
  auto webviews = compile_globs(grant.webviews);
  if (!webviews) return std::unexpected("grant " + grant.identifier + ": " + webviews.error());
  const GrantRules rules{std::move(*origins), std::move(*windows), std::move(*webviews)};

  // A grant belongs to no manifest, so a bare identifier among its permissions is an error here.
  auto reached = expand_references(catalogue, grant.permissions, std::nullopt);
  if (!reached) return std::unexpected("grant " + grant.identifier + ": " + reached.error());

  for (const ReachedEntry& reached_entry : *reached) {
    const PermissionEntry& entry = *reached_entry.entry;
    const std::string service{manifest_service_name(reached_entry.manifest_key)};
    const bool has_scope = entry.scope_allow || entry.scope_deny;
    const bool names_commands = !entry.allowed_commands.empty() || !entry.denied_commands.empty();

    // An entry without commands has no rule to carry a scope key, so its scope goes to the service
    // as a whole and is merged with what other entries and grants gave that service. With neither
    // commands nor scope it adds nothing.
    if (!names_commands) {
      if (has_scope) {
        ScopeLists& global = out.global_scopes[service];
        append(global.allow, entry.scope_allow);
        append(global.deny, entry.scope_deny);
      }
      continue;
    }

    // Keys are handed out in order, so each entry's scope gets its own key
    // and every key a rule names exists.
    std::optional<std::uint64_t> scope_key;
    if (has_scope) {
      // The size must be read before the insertion below. With keys 0 and 1 taken it is 2, and
      // removing an element from this table would make a later key collide.
      scope_key = out.command_scopes.size();
      ScopeLists& lists = out.command_scopes[*scope_key];
      append(lists.allow, entry.scope_allow);
      append(lists.deny, entry.scope_deny);
    }
    for (const std::string& command : entry.allowed_commands) {
      rules.add(out.allowed, "plugin:" + service + "|" + command, scope_key);
    }
    // Denied commands get the same scope key as the allowed ones, so both kinds of rule refer to
    // one pair of lists. Command "close" of "core:window" is filed as "plugin:window|close".
    for (const std::string& command : entry.denied_commands) {
      rules.add(out.denied, "plugin:" + service + "|" + command, scope_key);
    }
  }
  return {};
}

}  // namespace

std::expected<DerivedAccess, std::string> derive_access(const PermissionCatalogue& catalogue,
                                                        std::span<const AccessGrant> grants) {
  DerivedAccess out;
  for (const AccessGrant& grant : grants) {
    if (auto derived = derive_grant(catalogue, grant, out); !derived) return std::unexpected(derived.error());
  }
  return out;
}

}  // namespace nuvri
