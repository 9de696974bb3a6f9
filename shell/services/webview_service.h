#pragma once
#include <memory>

#include "shell/bridge/service.h"

namespace nuvri {

// The built-in "webview" service: the web views' labels, positions and
// sizes, the inspector toggle, and the page script that routes window.print
// through the service.
std::unique_ptr<Service> make_webview_service();

}  // namespace nuvri
