#pragma once
#include <memory>

#include "shell/bridge/service.h"

namespace nuvri {

// "__SHELL_CHANNEL__": hands a page the data queued for one of its channels.
std::unique_ptr<Service> make_channel_service();

}  // namespace nuvri
