/*
 * Validates the access tables once, then answers which rules admit a command and hands out scopes
 * converted to a service's own type. create_authority checks both rule tables before moving
 * everything into the authority. Rule queries enter through Locked, which holds the mutex, and
 * reach find_rules_locked, where denials are consulted before allowances. The rules it returns
 * carry the scope keys that rule_scopes_erased looks up. Both scope methods take the same mutex
 * and fill caches of type-erased lists, filed by type so that the header's templates can cast them
 * back.
 */
#include "access/access_authority.h"

#include <algorithm>

namespace nuvri {
namespace {

// The kinds must agree: a remote rule does not match a local caller, whatever its pattern, and a
// local rule does not match a remote one.
bool origin_matches(const RuleOrigin& rule, const CallerOrigin& caller) {
  if (const auto* remote = std::get_if<RemotePages>(&rule)) {
    const auto* remote_caller = std::get_if<RemoteCaller>(&caller);
    return remote_caller != nullptr && remote->pattern.test(remote_caller->url);
  }
  return is_local(caller);
}

// An empty pattern list matches nothing, so an allowed rule with neither window nor webview
// patterns admits no call.
bool any_matches(const std::vector<GlobPattern>& patterns, std::string_view label) {
  return std::ranges::any_of(patterns, [label](const GlobPattern& pattern) { return pattern.matches(label); });
}

std::expected<void, std::string> check_table(const RuleTable& table, std::string_view table_name,
                                             const CommandScopeTable& command_scopes) {
  for (const auto& [command, rules] : table) {
    if (rules.empty()) return std::unexpected(std::string(table_name) + " table has no rule for " + command);
    for (const CommandRule& rule : rules) {
      // A rule without a scope key passes; a key that is present must resolve, because
      // rule_scopes_erased treats a missing one as an error.
      if (rule.scope_key && !command_scopes.contains(*rule.scope_key)) {
        return std::unexpected("rule for " + command + " names the unknown scope key " +
                               std::to_string(*rule.scope_key));
      }
    }
  }
  return {};
}

}  // namespace

AccessAuthority::AccessAuthority(ConstructionKey, PermissionCatalogue catalogue, RuleTable allowed, RuleTable denied,
                                 CommandScopeTable command_scopes, GlobalScopeTable global_scopes,
                                 bool has_app_manifest)
    : catalogue_(std::move(catalogue)),
      allowed_(std::move(allowed)),
      denied_(std::move(denied)),
      command_scopes_(std::move(command_scopes)),
      global_scopes_(std::move(global_scopes)),
      has_app_manifest_(has_app_manifest) {
  // Walks the member, since the parameter of the same content has been moved from by now. Each
  // scope key gets an empty store to be filled per type.
  for (const auto& entry : command_scopes_) command_cache_.try_emplace(entry.first);
}

std::expected<std::unique_ptr<AccessAuthority>, std::string> create_authority(
    PermissionCatalogue catalogue, RuleTable allowed, RuleTable denied, CommandScopeTable command_scopes,
    GlobalScopeTable global_scopes, bool has_app_manifest) {
  // Both checks only borrow command_scopes, so they have to run before it is moved into the
  // constructor.
  if (auto valid = check_table(allowed, "allowed", command_scopes); !valid) return std::unexpected(valid.error());
  if (auto valid = check_table(denied, "denied", command_scopes); !valid) return std::unexpected(valid.error());
  return std::make_unique<AccessAuthority>(AccessAuthority::ConstructionKey{}, std::move(catalogue),
                                           std::move(allowed), std::move(denied), std::move(command_scopes),
                                           std::move(global_scopes), has_app_manifest);
}

// Takes no lock itself: lock_ has held the mutex since this object was made, and std::mutex must
// not be locked twice by one thread.
std::vector<CommandRule> AccessAuthority::Locked::find_rules(std::string_view command, std::string_view window_label,
                                                           std::string_view webview_label,
                                                           const CallerOrigin& origin) const {
  return authority_.find_rules_locked(command, window_label, webview_label, origin);
}

bool AccessAuthority::Locked::checks_app_commands() const { return authority_.has_app_manifest_; }

std::vector<CommandRule> AccessAuthority::find_rules_locked(std::string_view command, std::string_view window_label,
                                                            std::string_view webview_label,
                                                            const CallerOrigin& origin) const {
  // A denial wins for every label: only its origin decides.
  if (const auto denied = denied_.find(command); denied != denied_.end()) {
    if (std::ranges::any_of(denied->second, [&](const CommandRule& rule) { return origin_matches(rule.origin, origin); })) {
      return {};
    }
  }
  const auto allowed = allowed_.find(command);
  if (allowed == allowed_.end()) return {};
  std::vector<CommandRule> kept;
  for (const CommandRule& rule : allowed->second) {
    if (!origin_matches(rule.origin, origin)) continue;
    // Either label is enough. With windows "main" and no webview patterns, a call from web view
    // "side" inside window "main" keeps the rule.
    if (any_matches(rule.webviews, webview_label) || any_matches(rule.windows, window_label)) kept.push_back(rule);
  }
  return kept;
}

// The type must be the one the converter produces, because service_scope casts the cached pointer
// back without a check.
std::expected<AccessAuthority::ErasedLists, std::string> AccessAuthority::service_scope_erased(
    std::string_view service, std::type_index type, const ErasedConverter& convert) {
  // Held across lookup, conversion and insertion, so a second thread asking for the same pair
  // waits and finds the first one's successful result.
  const std::lock_guard lock(mutex_);
  auto key = std::make_pair(std::string(service), type);
  if (const auto cached = global_cache_.find(key); cached != global_cache_.end()) return cached->second;
  // A service with no global scope converts these empty lists, so it is not an error, and the
  // result is cached like any other.
  static const ScopeLists none;
  const auto scope = global_scopes_.find(service);
  auto converted = convert(scope == global_scopes_.end() ? none : scope->second);
  if (!converted) return std::unexpected(std::move(converted.error()));
  global_cache_.emplace(std::move(key), *converted);
  return *converted;
}

std::expected<std::vector<AccessAuthority::ErasedLists>, std::string> AccessAuthority::rule_scopes_erased(
    std::span<const CommandRule> rules, std::type_index type, const ErasedConverter& convert) {
  std::vector<ErasedLists> result;
  if (rules.empty()) return result;
  const std::lock_guard lock(mutex_);
  for (const CommandRule& rule : rules) {
    // Rules without a key add nothing, so the result can be shorter than the input. Keys 7, none,
    // 7 give two elements, the second from the cache and pointing to the same lists.
    if (!rule.scope_key) continue;
    const auto lists = command_scopes_.find(*rule.scope_key);
    if (lists == command_scopes_.end()) {
      return std::unexpected("scope key " + std::to_string(*rule.scope_key) + " is not in the command-scope table");
    }
    TypedStore& store = command_cache_[*rule.scope_key];
    if (const auto cached = store.find(type); cached != store.end()) {
      result.push_back(cached->second);
      continue;
    }
    auto converted = convert(lists->second);
    // Fails the whole call, yet lists already converted for earlier rules stay cached for the next
    // one.
    if (!converted) return std::unexpected(std::move(converted.error()));
    store.emplace(type, *converted);
    result.push_back(std::move(*converted));
  }
  return result;
}

}  // namespace nuvri
