#pragma once
#include <memory>

#include "shell/service.h"

namespace nuvri {

// The built-in "app" service.
std::unique_ptr<Service> make_app_service();

}  // namespace nuvri
