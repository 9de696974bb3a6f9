#pragma once
// The application's own commands: those without the "plugin:" prefix.
#include <string>
#include <string_view>

#include "web/bridge/bridge_call.h"

namespace nuvri {

// "Hello, <name>! You've been greeted from C++!", the name unchanged.
std::string greet(std::string_view name);

class CommandHandler {
 public:
  // True when the command is known: the reply has then been sent. False for
  // any other name: nothing is sent and `reply` stays unanswered, so the
  // caller can still answer it.
  bool handle(const BridgeCall& call, Reply& reply) const;
};

}  // namespace nuvri
