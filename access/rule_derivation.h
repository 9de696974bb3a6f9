#pragma once
// Turns grants and the permission catalogue into the run-time access tables.
#include <expected>
#include <span>
#include <string>

#include "access/command_rule.h"
#include "access/permission_catalogue.h"

namespace nuvri {

struct DerivedAccess {
  RuleTable allowed;
  RuleTable denied;
  CommandScopeTable command_scopes;
  GlobalScopeTable global_scopes;
};

// Fails on a reference that names nothing in the catalogue and on a window,
// web view or URL pattern that does not compile.
std::expected<DerivedAccess, std::string> derive_access(const PermissionCatalogue& catalogue,
                                                        std::span<const AccessGrant> grants);

}  // namespace nuvri
