#pragma once
// The operating system's standard directories, as the backend knows them
// (XDG base and user directories on Linux, the Library folders on macOS).
#include <optional>
#include <string>

namespace nuvri::platform {

enum class SystemDirectory {
  audio,
  cache,
  config,
  data,
  local_data,
  desktop,
  document,
  download,
  executable,  // where the user's own programs go
  font,
  home,
  picture,
  public_share,
  resource,  // where the running program's bundled files are
  log,  // the base of per-user logs (the XDG state home on Linux)
  runtime,
  temp,
  template_files,
  video,
};

// The absolute path, or nothing when the system defines no such directory.
std::optional<std::string> system_directory(SystemDirectory directory);

}  // namespace nuvri::platform
