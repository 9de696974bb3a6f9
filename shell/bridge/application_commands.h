#pragma once
#include <functional>

#include "web/bridge/bridge_call.h"

namespace nuvri {

// The application's own commands (bare names), as the shell calls them. Returns false, without
// replying, for a name it does not know; the shell answers "not found".
using ApplicationCommands = std::function<bool(const BridgeCall& call, Reply& reply)>;

}  // namespace nuvri
