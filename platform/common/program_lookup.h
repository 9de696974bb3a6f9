#pragma once
// Finding a named program as a shell would, for desktops whose toolkit has
// no such lookup of its own.
#include <optional>
#include <string>
#include <string_view>

namespace nuvri::platform {

// A name with a "/" is a path, taken as it is when it names an executable
// file; any other name is looked for in each folder of `search_path` (a
// PATH value: folders separated by ":", an empty one meaning the current
// folder), and the first executable file of that name wins. Folders and
// files without execute permission never count. Nothing when none is found.
std::optional<std::string> find_program(std::string_view name, std::string_view search_path);

}  // namespace nuvri::platform
