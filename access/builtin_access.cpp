/*
 * Runs a single hard-coded grant over the built-in catalogue; an error from the derivation or from
 * the table checks in create_authority goes back to the caller as text.
 */
#include "access/builtin_access.h"

#include "access/builtin_catalogue.h"
#include "access/rule_derivation.h"

namespace nuvri {

AccessGrant main_window_grant() {
  return {
      .identifier = "main-window",
      .description = "local pages in the main window get the default commands",
      .remote_urls = std::nullopt,
      .windows = {"main"},
      .webviews = {},
      .permissions = {"core:default", "opener:default"},
      .platforms = std::nullopt,
  };
}

std::expected<std::unique_ptr<AccessAuthority>, std::string> build_builtin_authority() {
  PermissionCatalogue catalogue = builtin_permission_catalogue();
  const AccessGrant grant = main_window_grant();
  // The derivation needs the catalogue, so it has to run before the catalogue is moved into the
  // authority.
  auto derived = derive_access(catalogue, std::span(&grant, 1));
  if (!derived) return std::unexpected(std::move(derived.error()));
  return create_authority(std::move(catalogue), std::move(derived->allowed), std::move(derived->denied),
                          std::move(derived->command_scopes), std::move(derived->global_scopes),
                          /*has_app_manifest=*/false);
}

}  // namespace nuvri
