#pragma once
#include <memory>

#include "shell/bridge/service.h"

namespace nuvri {

// The built-in "resources" service.
std::unique_ptr<Service> make_resources_service();

}  // namespace nuvri
