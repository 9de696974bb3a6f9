#pragma once
#include <memory>

#include "shell/bridge/service.h"

namespace nuvri {

// The built-in "menu" service.
std::unique_ptr<Service> make_menu_service();

}  // namespace nuvri
