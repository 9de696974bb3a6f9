#pragma once
// The shell side of page calls: takes what a web view received (a request on
// the "ipc" scheme or a posted message), checks the invoke key and the access
// table, dispatches to a service or the application's commands, and sends the
// outcome back by the transport the call came by.
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "web/bridge/bridge_call.h"

namespace nuvri {

class ShellState;

inline constexpr std::string_view kIpcScheme = "ipc";

// Handlers for one web view's "ipc" scheme and "ipc" message handler.
platform::SchemeHandler ipc_scheme_handler(ShellState& shell);
platform::MessageHandler ipc_message_handler(ShellState& shell);

}  // namespace nuvri
