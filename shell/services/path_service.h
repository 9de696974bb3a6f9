#pragma once
#include <memory>

#include "shell/bridge/service.h"

namespace nuvri {

// The built-in "path" service.
std::unique_ptr<Service> make_path_service();

}  // namespace nuvri
