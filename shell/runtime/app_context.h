#pragma once
// The record start-up assembles on the context thread and hands to the shell.
// Nothing in it changes after start-up.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "access/access_authority.h"
#include "settings/app_settings.h"
#include "settings/default_icon.h"
#include "settings/package_identity.h"
#include "web/assets/asset_table.h"

namespace nuvri {

struct AppContext {
  AppSettings settings;
  PackageIdentity package;
  std::optional<IconView> app_icon;  // absent: the system's own icon stands
  IconView default_window_icon;
  // Behind its own lock for the life of the process; held by pointer because
  // a lock does not move.
  std::unique_ptr<AccessAuthority> authority;
  AssetTable assets;
  // Injected into every page after the bridge, in this order.
  std::vector<std::string_view> global_page_scripts;
  // The package kind the executable was made for; empty for a plain build.
  std::string_view bundle_type;
};

}  // namespace nuvri
