#pragma once
#include <expected>
#include <string>

namespace nuvri {

class ShellState;

// Registers the shell's own services in their fixed order (path, event,
// window, webview, app, resources, image, menu), each initialised at once
// with its entry of the service settings.
std::expected<void, std::string> register_builtin_services(ShellState& shell);

}  // namespace nuvri
