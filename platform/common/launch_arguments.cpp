/*
 * Works out, from text alone, the command line for a target and the folder to open as a fallback;
 * neither function starts a program or touches the disk.
 */
#include "platform/common/launch_arguments.h"

#include <filesystem>

namespace nuvri::platform {

std::vector<std::string> launch_command_line(std::string program, const LaunchTarget& target) {
  std::vector<std::string> line{std::move(program)};
  if (!target.text.starts_with('-')) {
    line.push_back(target.text);
  } else if (target.kind == LaunchTargetKind::path) {
    line.push_back("./" + target.text);
  } else {
    line.push_back("--");
    line.push_back(target.text);
  }
  return line;
}

std::optional<LaunchTarget> reveal_fallback(std::span<const std::string> canonical_paths) {
  if (canonical_paths.empty()) return std::nullopt;
  // Only the first path counts: /srv/a/b.txt gives /srv/a, even when later items lie elsewhere.
  return LaunchTarget{.kind = LaunchTargetKind::path,
                      .text = std::filesystem::path(canonical_paths.front()).parent_path().string()};
}

}  // namespace nuvri::platform
