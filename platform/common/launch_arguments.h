#pragma once
// How a target is handed to another program, on every desktop (the rule is
// stated in platform/launcher.h).
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/launcher.h"

namespace nuvri::platform {

// The program, then the target as exactly one argument that cannot read as
// an option: a path that begins with "-" becomes "./" followed by it (the
// same file), a URL that does follows a "--" end-of-options marker.
std::vector<std::string> launch_command_line(std::string program, const LaunchTarget& target);

// What is opened instead when no file manager shows the items: the folder
// of the first one. Nothing for no items.
std::optional<LaunchTarget> reveal_fallback(std::span<const std::string> canonical_paths);

}  // namespace nuvri::platform
