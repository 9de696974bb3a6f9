#pragma once
// Where the web-process extension is: the folder the engine loads it from.
#include <expected>
#include <filesystem>
#include <string>

namespace nuvri::platform::gtk {

// The extension's folder beside the build tree's programs when the running
// program is one of them, else the one installed relative to the program.
// An error names the folder that has no extension.
std::expected<std::filesystem::path, std::string> web_process_module_dir();

}  // namespace nuvri::platform::gtk
