#pragma once
// The access tables a running shell answers from, behind one lock, and the
// per-service scopes converted to each service's own entry type.
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "access/caller_origin.h"
#include "access/command_rule.h"
#include "access/permission_catalogue.h"

namespace nuvri {

template <class T>
struct TypedScopeLists {
  std::vector<T> allow;
  std::vector<T> deny;
};

// Reads one scope value, in its JSON form, as a service's entry type.
template <class T>
using ScopeConverter = std::function<std::expected<T, std::string>(const nlohmann::json&)>;

// Application commands read their global scope under this service name.
inline constexpr std::string_view kAppAclService = "__app-acl__";

class AccessAuthority {
  // Only create_authority, which checks the tables, may construct one.
  struct ConstructionKey {
    explicit ConstructionKey() = default;
  };

 public:
  // The authority's lock, held for a sequence of queries that must see one
  // consistent state (the access check). Other locks may be taken while it
  // is held, never the other way round.
  class Locked {
   public:
    // Copies of the rules that admit the call, in table order; empty when none does.
    std::vector<CommandRule> find_rules(std::string_view command, std::string_view window_label,
                                        std::string_view webview_label, const CallerOrigin& origin) const;
    bool checks_app_commands() const;

   private:
    friend class AccessAuthority;
    explicit Locked(const AccessAuthority& authority) : authority_(authority), lock_(authority.mutex_) {}
    const AccessAuthority& authority_;
    std::unique_lock<std::mutex> lock_;
  };

  AccessAuthority(ConstructionKey, PermissionCatalogue catalogue, RuleTable allowed, RuleTable denied,
                  CommandScopeTable command_scopes, GlobalScopeTable global_scopes, bool has_app_manifest);
  AccessAuthority(const AccessAuthority&) = delete;
  AccessAuthority& operator=(const AccessAuthority&) = delete;

  Locked lock() const { return Locked(*this); }

  std::vector<CommandRule> find_rules(std::string_view command, std::string_view window_label,
                                      std::string_view webview_label, const CallerOrigin& origin) const {
    return lock().find_rules(command, window_label, webview_label, origin);
  }
  bool checks_app_commands() const { return lock().checks_app_commands(); }

  // The service's global scope as entries of type T; converted on the first
  // successful call per service and type, then served from the cache. A
  // failed conversion caches nothing. The converter runs under the lock and
  // must not call back into the authority.
  template <class T>
  std::expected<TypedScopeLists<T>, std::string> service_scope(std::string_view service,
                                                               const ScopeConverter<T>& convert);

  // The command scopes the rules name, in rule order, as entries of type T.
  template <class T>
  std::expected<TypedScopeLists<T>, std::string> rule_scopes(std::span<const CommandRule> rules,
                                                             const ScopeConverter<T>& convert);

  // The tables never change after construction, so reading them needs no lock.
  const PermissionCatalogue& catalogue() const { return catalogue_; }
  const RuleTable& allowed() const { return allowed_; }
  const RuleTable& denied() const { return denied_; }
  const CommandScopeTable& command_scopes() const { return command_scopes_; }
  const GlobalScopeTable& global_scopes() const { return global_scopes_; }

 private:
  friend std::expected<std::unique_ptr<AccessAuthority>, std::string> create_authority(
      PermissionCatalogue, RuleTable, RuleTable, CommandScopeTable, GlobalScopeTable, bool);

  using ErasedLists = std::shared_ptr<const void>;
  using ErasedConverter = std::function<std::expected<ErasedLists, std::string>(const ScopeLists&)>;
  using TypedStore = std::map<std::type_index, ErasedLists>;

  std::vector<CommandRule> find_rules_locked(std::string_view command, std::string_view window_label,
                                             std::string_view webview_label, const CallerOrigin& origin) const;
  std::expected<ErasedLists, std::string> service_scope_erased(std::string_view service, std::type_index type,
                                                               const ErasedConverter& convert);
  std::expected<std::vector<ErasedLists>, std::string> rule_scopes_erased(std::span<const CommandRule> rules,
                                                                          std::type_index type,
                                                                          const ErasedConverter& convert);

  template <class T>
  static ErasedConverter erase(const ScopeConverter<T>& convert);

  const PermissionCatalogue catalogue_;
  const RuleTable allowed_;
  const RuleTable denied_;
  const CommandScopeTable command_scopes_;
  const GlobalScopeTable global_scopes_;
  const bool has_app_manifest_;

  mutable std::mutex mutex_;
  // Keyed by service as well as type, so two services that read their scopes
  // as the same type still each get their own.
  std::map<std::pair<std::string, std::type_index>, ErasedLists> global_cache_;
  std::map<std::uint64_t, TypedStore> command_cache_;
};

// Takes ownership of the tables. Fails when a rule list is empty or a rule
// names a scope key the command-scope table lacks.
std::expected<std::unique_ptr<AccessAuthority>, std::string> create_authority(
    PermissionCatalogue catalogue, RuleTable allowed, RuleTable denied, CommandScopeTable command_scopes,
    GlobalScopeTable global_scopes, bool has_app_manifest);

template <class T>
AccessAuthority::ErasedConverter AccessAuthority::erase(const ScopeConverter<T>& convert) {
  return [&convert](const ScopeLists& lists) -> std::expected<ErasedLists, std::string> {
    auto typed = std::make_shared<TypedScopeLists<T>>();
    auto convert_all = [&](const std::vector<ScopeItem>& items,
                           std::vector<T>& into) -> std::expected<void, std::string> {
      into.reserve(items.size());
      for (const ScopeItem& item : items) {
        auto value = convert(to_json(item));
        if (!value) return std::unexpected("error deserializing scope: " + value.error());
        into.push_back(std::move(*value));
      }
      return {};
    };
    if (auto done = convert_all(lists.allow, typed->allow); !done) return std::unexpected(done.error());
    if (auto done = convert_all(lists.deny, typed->deny); !done) return std::unexpected(done.error());
    return ErasedLists(std::move(typed));
  };
}

template <class T>
std::expected<TypedScopeLists<T>, std::string> AccessAuthority::service_scope(std::string_view service,
                                                                              const ScopeConverter<T>& convert) {
  auto erased = service_scope_erased(service, std::type_index(typeid(T)), erase(convert));
  if (!erased) return std::unexpected(std::move(erased.error()));
  return *std::static_pointer_cast<const TypedScopeLists<T>>(*erased);
}

template <class T>
std::expected<TypedScopeLists<T>, std::string> AccessAuthority::rule_scopes(std::span<const CommandRule> rules,
                                                                            const ScopeConverter<T>& convert) {
  auto erased = rule_scopes_erased(rules, std::type_index(typeid(T)), erase(convert));
  if (!erased) return std::unexpected(std::move(erased.error()));
  TypedScopeLists<T> result;
  for (const ErasedLists& lists : *erased) {
    const auto& typed = *std::static_pointer_cast<const TypedScopeLists<T>>(lists);
    result.allow.insert(result.allow.end(), typed.allow.begin(), typed.allow.end());
    result.deny.insert(result.deny.end(), typed.deny.begin(), typed.deny.end());
  }
  return result;
}

}  // namespace nuvri
