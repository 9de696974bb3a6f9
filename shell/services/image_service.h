#pragma once
#include <memory>

#include "shell/service.h"

namespace nuvri {

// The built-in "image" service.
std::unique_ptr<Service> make_image_service();

}  // namespace nuvri
