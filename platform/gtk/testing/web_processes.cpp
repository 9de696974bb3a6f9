// The engine's content processes, found through /proc: WebKitGTK starts
// them (through a helper, so not always as children) below this process.
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/testing/probe.h"

namespace nuvri::platform::testing {
namespace {

// The parent in /proc/<pid>/stat: "pid (comm) state ppid ...", where comm
// may hold spaces and parentheses, so the fields are read after the last ')'.
std::optional<pid_t> parent_of(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  char state = 0;
  int parent = 0;
  if (std::sscanf(text.c_str() + close + 1, " %c %d", &state, &parent) != 2) return std::nullopt;
  return static_cast<pid_t>(parent);
}

// The WebKitWebProcess processes that descend from `ancestor`.
std::vector<pid_t> web_processes_of(pid_t ancestor) {
  std::vector<pid_t> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream comm(entry.path() / "comm");
    std::string command;
    std::getline(comm, command);
    // The kernel keeps 15 characters of the name.
    if (!command.starts_with("WebKitWebProces")) continue;
    const pid_t pid = std::stoi(name);
    for (auto at = parent_of(pid); at && *at > 1; at = parent_of(*at)) {
      if (*at == ancestor) {
        found.push_back(pid);
        break;
      }
    }
  }
  return found;
}

}  // namespace

std::expected<std::vector<pid_t>, std::string> engine_content_processes() { return web_processes_of(getpid()); }

}  // namespace nuvri::platform::testing
