#pragma once
// The catalogue compiled into the shell: the core services, the tray and the
// opener.
#include "access/permission_catalogue.h"

namespace nuvri {

PermissionCatalogue builtin_permission_catalogue();

}  // namespace nuvri
