#include "tests/wayland/compositor_probe.h"

#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "tests/support/eventually.h"

namespace nuvri::testing {
namespace {

using nlohmann::json;

// What swaymsg prints for one message; empty when it fails.
std::string sway_message(const std::string& arguments) {
  const std::string command = "swaymsg -r " + arguments + " 2>/dev/null";
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  while (const std::size_t got = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, got);
  return pclose(pipe) == 0 ? out : std::string();
}

// Views (toplevels) sit at any depth of the tree, tiled or floating. A view
// is in the tree from its first commit; it is mapped, and its app_id final,
// once it has a size.
void collect_views(const json& node, pid_t pid, std::vector<Toplevel>& found) {
  if (node.contains("app_id") && node.value("pid", 0) == pid && node.contains("geometry") &&
      node["geometry"].value("width", 0) > 0) {
    found.push_back(Toplevel{
        .pid = pid,
        .app_id = node["app_id"].is_string() ? node["app_id"].get<std::string>() : "",
        .title = node["name"].is_string() ? node["name"].get<std::string>() : "",
        .width = node["geometry"].value("width", 0),
        .height = node["geometry"].value("height", 0),
    });
  }
  for (const char* children : {"nodes", "floating_nodes"}) {
    if (!node.contains(children)) continue;
    for (const json& child : node[children]) collect_views(child, pid, found);
  }
}

}  // namespace

bool CompositorProbe::connected() const {
  return std::getenv("SWAYSOCK") != nullptr && !sway_message("-t get_version").empty();
}

std::vector<Toplevel> CompositorProbe::toplevels_of(pid_t pid) const {
  std::vector<Toplevel> found;
  const json tree = json::parse(sway_message("-t get_tree"), nullptr, false);
  if (!tree.is_discarded()) collect_views(tree, pid, found);
  return found;
}

std::optional<Toplevel> CompositorProbe::wait_for_toplevel_of(pid_t pid, std::chrono::milliseconds timeout) const {
  std::optional<Toplevel> found;
  eventually(
      [&] {
        const auto shown = toplevels_of(pid);
        if (!shown.empty()) found = shown.front();
        return found.has_value();
      },
      timeout);
  return found;
}

bool CompositorProbe::request_close(pid_t pid) const {
  const json replies = json::parse(sway_message("'[pid=" + std::to_string(pid) + "] kill'"), nullptr, false);
  return replies.is_array() && !replies.empty() && replies[0].value("success", false);
}

}  // namespace nuvri::testing
