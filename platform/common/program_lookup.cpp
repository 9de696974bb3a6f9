/*
 * Resolves a program name to a path, either directly or by walking the search path from left to
 * right.
 */
#include "platform/common/program_lookup.h"

#include <unistd.h>

#include <filesystem>

namespace nuvri::platform {
namespace {

// Folders commonly carry execute permission too, so access alone would accept them.
bool is_executable_file(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<std::string> find_program(std::string_view name, std::string_view search_path) {
  if (name.empty()) return std::nullopt;
  if (name.find('/') != std::string_view::npos) {
    std::string path(name);
    return is_executable_file(path) ? std::optional(std::move(path)) : std::nullopt;
  }
  std::string_view rest = search_path;
  while (true) {
    const std::size_t colon = rest.find(':');
    const std::string_view folder = rest.substr(0, colon);
    std::string candidate = (std::filesystem::path(folder.empty() ? "." : folder) / name).string();
    if (is_executable_file(candidate)) return candidate;
    // Tested after the lookup so the last folder is tried too; a trailing colon leaves an empty
    // rest, searched as ".".
    if (colon == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(colon + 1);
  }
}

}  // namespace nuvri::platform
