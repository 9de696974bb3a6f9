#pragma once
#include <memory>

#include "shell/bridge/service.h"

namespace nuvri {

// The built-in "app" service.
std::unique_ptr<Service> make_app_service();

}  // namespace nuvri
