#include "shell/services/window_service.h"

#include <cstdint>
#include <expected>
#include <functional>
#include <map>

#include "drag_region_js.h"
#include "shell/runtime/shell_state.h"
#include "web/bridge/command_args.h"
#include "web/scripts/script_text.h"

namespace nuvri {
namespace {

using Result = std::expected<nlohmann::json, std::string>;

constexpr std::string_view kWindowNotFound = "window not found";

// Everything a command may need: the window the call is about is looked up
// only by the commands that are about one.
struct Query {
  const ServiceCall& call;

  // The window named by the `label` argument, else the one holding the
  // calling web view (one web view per window: it carries the window's label).
  std::expected<platform::Window*, std::string> window() const {
    auto label = read_optional_arg<std::string>(call.command, "label", call.call.body);
    if (!label) return std::unexpected(std::move(label.error()));
    platform::Window* found = call.shell.find_window(label->value_or(std::string(call.webview_label)));
    if (!found) return std::unexpected(std::string(kWindowNotFound));
    return found;
  }
};

using Command = std::function<Result(const Query&)>;

// A command that reads one thing from the window the call is about.
template <typename Read>
Command about_window(Read read) {
  return [read](const Query& query) -> Result {
    auto window = query.window();
    if (!window) return std::unexpected(std::move(window.error()));
    return nlohmann::json(read(**window));
  };
}

Result monitor_from_point(const Query& query) {
  const ServiceCall& call = query.call;
  auto x = read_arg<double>(call.command, "x", call.call.body);
  if (!x) return std::unexpected(std::move(x.error()));
  auto y = read_arg<double>(call.command, "y", call.call.body);
  if (!y) return std::unexpected(std::move(y.error()));
  for (const platform::Monitor& monitor : call.shell.desktop().monitors()) {
    const double left = monitor.position.x;
    const double top = monitor.position.y;
    if (*x >= left && *x < left + monitor.size.width && *y >= top && *y < top + monitor.size.height) {
      return monitor_json(monitor);
    }
  }
  return nlohmann::json();
}

Result toggle_maximize(const Query& query) {
  auto window = query.window();
  if (!window) return std::unexpected(std::move(window.error()));
  // As the title bar's own double click: only a window that may be maximised.
  if ((*window)->is_resizable() && (*window)->is_maximizable()) (*window)->toggle_maximize();
  return nlohmann::json();
}

const std::map<std::string_view, Command, std::less<>>& commands() {
  using platform::Window;
  static const std::map<std::string_view, Command, std::less<>> table = {
      {"title", about_window([](const Window& w) { return w.title(); })},
      {"inner_size", about_window([](const Window& w) { return physical_size_json(w.inner_size()); })},
      {"outer_size", about_window([](const Window& w) { return physical_size_json(w.outer_size()); })},
      {"inner_position", about_window([](const Window& w) { return physical_position_json(w.inner_position()); })},
      {"outer_position", about_window([](const Window& w) { return physical_position_json(w.outer_position()); })},
      {"scale_factor", about_window([](const Window& w) { return w.scale_factor(); })},
      {"theme", about_window([](const Window& w) { return theme_name(w.theme()); })},
      {"is_fullscreen", about_window([](const Window& w) { return w.is_fullscreen(); })},
      {"is_minimized", about_window([](const Window& w) { return w.is_minimized(); })},
      {"is_maximized", about_window([](const Window& w) { return w.is_maximized(); })},
      {"is_focused", about_window([](const Window& w) { return w.is_focused(); })},
      {"is_decorated", about_window([](const Window& w) { return w.is_decorated(); })},
      {"is_resizable", about_window([](const Window& w) { return w.is_resizable(); })},
      {"is_maximizable", about_window([](const Window& w) { return w.is_maximizable(); })},
      {"is_minimizable", about_window([](const Window& w) { return w.is_minimizable(); })},
      {"is_closable", about_window([](const Window& w) { return w.is_closable(); })},
      {"is_visible", about_window([](const Window& w) { return w.is_visible(); })},
      {"is_enabled", about_window([](const Window& w) { return w.is_enabled(); })},
      {"is_always_on_top", about_window([](const Window& w) { return w.is_always_on_top(); })},
      {"current_monitor", about_window([](const Window& w) { return monitor_json(w.current_monitor()); })},
      // Names of the mobile systems' activities and scenes; a desktop window has neither.
      {"activity_name", about_window([](const Window&) { return nlohmann::json(); })},
      {"scene_identifier", about_window([](const Window&) { return nlohmann::json(); })},
      {"internal_toggle_maximize", toggle_maximize},
      {"monitor_from_point", monitor_from_point},
      {"primary_monitor",
       [](const Query& query) -> Result { return monitor_json(query.call.shell.desktop().primary_monitor()); }},
      {"available_monitors",
       [](const Query& query) -> Result {
         nlohmann::json list = nlohmann::json::array();
         for (const platform::Monitor& monitor : query.call.shell.desktop().monitors()) {
           list.push_back(monitor_json(monitor));
         }
         return list;
       }},
      {"cursor_position",
       [](const Query& query) -> Result {
         return physical_position_json(query.call.shell.desktop().cursor_position());
       }},
      {"get_all_windows", [](const Query& query) -> Result { return query.call.shell.window_labels(); }},
  };
  return table;
}

class WindowService final : public Service {
 public:
  std::string_view name() const override { return "window"; }

  std::optional<std::string> page_script() const override {
    return render_drag_region_script(platform::platform_name());
  }

  bool handle(const ServiceCall& call, Reply& reply) override {
    const auto& table = commands();
    const auto found = table.find(call.command);
    if (found == table.end()) return false;
    Result result = found->second(Query{call});
    reply(result ? BridgeReply::ok(*result) : BridgeReply::error(result.error()));
    return true;
  }
};

}  // namespace

std::unique_ptr<Service> make_window_service() { return std::make_unique<WindowService>(); }

std::string render_drag_region_script(std::string_view platform_name) {
  std::string script(embedded_text(embedded::drag_region_js));
  script += "\ninstallDragRegions(window, ";
  script += platform_name == "macos" ? "true" : "false";
  script += ", (command) => window.__SHELL_INTERNALS__.invoke(command));\n";
  return script;
}

nlohmann::json physical_size_json(platform::PhysicalSize size) {
  return {{"width", size.width}, {"height", size.height}};
}

nlohmann::json physical_position_json(platform::PhysicalPosition position) {
  return {{"x", position.x}, {"y", position.y}};
}

std::string_view theme_name(platform::Theme theme) { return theme == platform::Theme::dark ? "dark" : "light"; }

nlohmann::json monitor_json(const std::optional<platform::Monitor>& monitor) {
  if (!monitor) return nullptr;
  nlohmann::json json = {
      {"name", monitor->name ? nlohmann::json(*monitor->name) : nlohmann::json()},
      {"size", physical_size_json(monitor->size)},
      {"position", physical_position_json(monitor->position)},
      {"scaleFactor", monitor->scale_factor},
  };
  if (monitor->work_area) {
    json["workArea"] = {{"position", physical_position_json(monitor->work_area->position)},
                        {"size", physical_size_json(monitor->work_area->size)}};
  }
  return json;
}

}  // namespace nuvri
