#pragma once
#include <memory>

#include "shell/service.h"

namespace nuvri {

// The built-in "window" service.
std::unique_ptr<Service> make_window_service();

}  // namespace nuvri
