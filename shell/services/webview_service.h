#pragma once
#include <memory>

#include "shell/service.h"

namespace nuvri {

// The built-in "webview" service.
std::unique_ptr<Service> make_webview_service();

}  // namespace nuvri
