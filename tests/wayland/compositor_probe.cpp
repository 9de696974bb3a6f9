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

// Views (toplevels) sit at any depth of the tree, tiled or floating.
const json* find_view(const json& node, pid_t pid) {
  if (node.contains("app_id") && node.value("pid", 0) == pid) return &node;
  for (const char* children : {"nodes", "floating_nodes"}) {
    if (!node.contains(children)) continue;
    for (const json& child : node[children]) {
      if (const json* found = find_view(child, pid)) return found;
    }
  }
  return nullptr;
}

}  // namespace

bool CompositorProbe::connected() const {
  return std::getenv("SWAYSOCK") != nullptr && !sway_message("-t get_version").empty();
}

std::optional<Toplevel> CompositorProbe::toplevel_of(pid_t pid) const {
  const json tree = json::parse(sway_message("-t get_tree"), nullptr, false);
  if (tree.is_discarded()) return std::nullopt;
  const json* view = find_view(tree, pid);
  // A view is in the tree from its first commit; it is mapped, and its
  // app_id final, once it has a size.
  if (!view || !view->contains("geometry") || view->at("geometry").value("width", 0) == 0) return std::nullopt;
  return Toplevel{
      .pid = pid,
      .app_id = (*view)["app_id"].is_string() ? (*view)["app_id"].get<std::string>() : "",
      .title = (*view)["name"].is_string() ? (*view)["name"].get<std::string>() : "",
      .width = view->at("geometry").value("width", 0),
      .height = view->at("geometry").value("height", 0),
  };
}

std::optional<Toplevel> CompositorProbe::wait_for_toplevel_of(pid_t pid, std::chrono::milliseconds timeout) const {
  std::optional<Toplevel> found;
  eventually([&] { return (found = toplevel_of(pid)).has_value(); }, timeout);
  return found;
}

bool CompositorProbe::request_close(pid_t pid) const {
  const json replies = json::parse(sway_message("'[pid=" + std::to_string(pid) + "] kill'"), nullptr, false);
  return replies.is_array() && !replies.empty() && replies[0].value("success", false);
}

}  // namespace nuvri::testing
