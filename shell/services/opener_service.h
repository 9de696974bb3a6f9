#pragma once
#include <memory>

#include "shell/bridge/service.h"

namespace nuvri {

// The "opener" service: hands URLs to the desktop's default applications and
// reveals files; with link-click interception on, its page script turns
// clicks on new-window links into opener calls.
std::unique_ptr<Service> make_opener_service(bool intercept_link_clicks);

}  // namespace nuvri
