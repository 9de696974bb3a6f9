#pragma once
// The menus the shell makes from its settings: the standard items, the
// About panel's options and the default menu bar (the values themselves are
// in menu_values.h).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/bundle_settings.h"
#include "settings/package_identity.h"
#include "web/menu/menu_values.h"

namespace nuvri {

using MenuIdSource = std::function<std::string()>;

// The next identifier of the process-wide counter, as decimal text.
std::string next_menu_id();

// The About panel's options for this application: name and version always,
// the copyright line and the author only when the bundle sets them.
AboutOptions about_options(const PackageIdentity& package, const BundleSettings& bundle);

// A standard item of `action` (not `none`) with its stored text and shortcut;
// `app_name` fills the texts that name the application ("Hide " + name), and
// a text left with an empty name is trimmed ("Hide").
MenuEntry standard_item(MenuAction action, std::string_view app_name, MenuIdSource& ids);

// The menu bar the shell installs when the application supplies none: the
// application menu titled `title`, then File, Edit, View, Window and Help.
// `app_name` is the running application's name as the system reports it.
MenuDescription default_menu(std::string_view title, std::string_view app_name, const AboutOptions& about,
                             MenuIdSource ids = next_menu_id);

}  // namespace nuvri
