#pragma once
#include <string_view>

namespace nuvri {

class ShellState;

// What the shell does when the user or the system asks a window to close.
void handle_close_request(ShellState& shell, std::string_view label);

}  // namespace nuvri
