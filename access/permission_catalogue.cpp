/*
 * Resolves permission references against the catalogue and flattens them into the individual
 * entries they reach. expand_references runs one Expander, which passes each reference to
 * resolve_reference and descends into any set that comes back, collecting entries in the order
 * they are first met. Resolved references point into the catalogue, so it must outlive them. The
 * first reference that fails to resolve ends the whole expansion with its error.
 */
#include "access/permission_catalogue.h"

#include <set>

namespace nuvri {
namespace {

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

class Expander {
 public:
  explicit Expander(const PermissionCatalogue& catalogue) : catalogue_(catalogue) {}

  std::expected<void, std::string> add(std::span<const std::string> references,
                                       std::optional<std::string_view> standing_in) {
    for (const std::string& reference : references) {
      auto resolved = resolve_reference(catalogue_, reference, standing_in);
      if (!resolved) return std::unexpected(std::move(resolved.error()));
      if (const auto* entry = std::get_if<const PermissionEntry*>(&resolved->target)) {
        // Duplicates are told apart by address, so an entry reached both directly and through a
        // set is kept once, at its first position.
        if (seen_entries_.insert(*entry).second) reached_.push_back({resolved->manifest_key, *entry});
        continue;
      }
      const PermissionSet* set = std::get<const PermissionSet*>(resolved->target);
      // A set reached a second time adds nothing new; skipping it also ends
      // any cycle of sets that name each other.
      if (!seen_sets_.insert(set).second) continue;
      // Members that name no manifest resolve against the one holding this set, not against the
      // caller's standing_in. The recursion finishes before the next reference, so a set's entries
      // come ahead of those named after it.
      auto nested = add(set->members, resolved->manifest_key);
      if (!nested) return nested;
    }
    return {};
  }

  // Moves the list out, so it is called once, after the last add.
  std::vector<ReachedEntry> take() { return std::move(reached_); }

 private:
  const PermissionCatalogue& catalogue_;
  std::vector<ReachedEntry> reached_;
  std::set<const PermissionEntry*> seen_entries_;
  std::set<const PermissionSet*> seen_sets_;
};

}  // namespace

std::expected<ResolvedPermission, std::string> resolve_reference(const PermissionCatalogue& catalogue,
                                                                 std::string_view reference,
                                                                 std::optional<std::string_view> standing_in) {
  std::string_view manifest_key;
  std::string_view identifier = reference;
  // Splits at the last colon because a manifest key may contain one itself: "core:tray:default"
  // gives the key "core:tray" and the identifier "default".
  if (const auto colon = reference.rfind(':'); colon != std::string_view::npos) {
    manifest_key = reference.substr(0, colon);
    identifier = reference.substr(colon + 1);
  } else if (standing_in) {
    manifest_key = *standing_in;
  } else {
    return std::unexpected("permission " + quoted(reference) + " names no manifest");
  }

  const auto manifest = catalogue.find(manifest_key);
  if (manifest == catalogue.end()) {
    return std::unexpected("permission " + quoted(reference) + " refers to the unknown manifest " +
                           quoted(manifest_key));
  }
  // Point at the catalogue's own key so the view outlives `reference`.
  const std::string_view stored_key = manifest->first;
  const PermissionManifest& found = manifest->second;
  // Tested first, so a set or permission stored under the name "default" is not reachable by
  // reference.
  if (identifier == "default") {
    if (!found.default_set) {
      return std::unexpected("manifest " + quoted(stored_key) + " has no default set");
    }
    return ResolvedPermission{stored_key, &*found.default_set};
  }
  // Sets come before permissions, so a set hides an entry of the same name in its manifest.
  if (const auto set = found.sets.find(identifier); set != found.sets.end()) {
    return ResolvedPermission{stored_key, &set->second};
  }
  if (const auto entry = found.permissions.find(identifier); entry != found.permissions.end()) {
    return ResolvedPermission{stored_key, &entry->second};
  }
  return std::unexpected("permission " + quoted(identifier) + " not found in manifest " + quoted(stored_key));
}

std::expected<std::vector<ReachedEntry>, std::string> expand_references(
    const PermissionCatalogue& catalogue, std::span<const std::string> references,
    std::optional<std::string_view> standing_in) {
  Expander expander(catalogue);
  if (auto added = expander.add(references, standing_in); !added) return std::unexpected(std::move(added.error()));
  return expander.take();
}

// Turns "core:tray" into "tray" and returns "opener" unchanged. The result is a view into the
// argument and lives no longer than its text.
std::string_view manifest_service_name(std::string_view manifest_key) {
  constexpr std::string_view kCorePrefix = "core:";
  if (manifest_key.starts_with(kCorePrefix)) return manifest_key.substr(kCorePrefix.size());
  return manifest_key;
}

}  // namespace nuvri
