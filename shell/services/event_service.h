#pragma once
#include <memory>

#include "shell/bridge/service.h"

namespace nuvri {

// The built-in "event" service.
std::unique_ptr<Service> make_event_service();

}  // namespace nuvri
