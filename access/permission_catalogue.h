#pragma once
// The permission catalogue: per service, the permissions that exist for its
// commands and the default set a grant receives when it asks for the
// service's defaults. Grants name permissions by reference; this file
// resolves and expands those references.
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "access/scope_item.h"

namespace nuvri {

struct PermissionEntry {
  std::string identifier{};
  std::optional<std::string> description{};
  // Command names relative to the service, without the "plugin:<service>|" prefix.
  std::vector<std::string> allowed_commands{};
  std::vector<std::string> denied_commands{};
  std::optional<std::vector<ScopeItem>> scope_allow{};
  std::optional<std::vector<ScopeItem>> scope_deny{};
  // Absent means the entry applies on every platform.
  std::optional<std::vector<std::string>> platforms{};
  std::optional<std::uint64_t> version{};
};

struct PermissionSet {
  std::string identifier{};
  std::string description{};
  // Permission references, in stored order: a bare identifier names an entry
  // or set of the same manifest, "<catalogue key>:<identifier>" one of another.
  std::vector<std::string> members{};
};

struct PermissionManifest {
  std::optional<PermissionSet> default_set{};
  std::map<std::string, PermissionEntry, std::less<>> permissions{};
  std::map<std::string, PermissionSet, std::less<>> sets{};
};

// Keyed by "core", "core:<service>" or a bare service name; byte order.
using PermissionCatalogue = std::map<std::string, PermissionManifest, std::less<>>;

// What a reference names. The views and pointers point into the catalogue,
// which is immutable once built.
struct ResolvedPermission {
  std::string_view manifest_key;
  std::variant<const PermissionEntry*, const PermissionSet*> target;
};

struct ReachedEntry {
  std::string_view manifest_key;
  const PermissionEntry* entry;
};

// `standing_in` is the key of the manifest the reference is written in;
// a grant's references stand in none and must carry a catalogue key.
std::expected<ResolvedPermission, std::string> resolve_reference(const PermissionCatalogue& catalogue,
                                                                 std::string_view reference,
                                                                 std::optional<std::string_view> standing_in);

// Expands references into the entries they reach, in first-reached order,
// each entry once however often it is named.
std::expected<std::vector<ReachedEntry>, std::string> expand_references(
    const PermissionCatalogue& catalogue, std::span<const std::string> references,
    std::optional<std::string_view> standing_in);

// The service a manifest describes: its key without a leading "core:".
std::string_view manifest_service_name(std::string_view manifest_key);

}  // namespace nuvri
