/*
 * Answers a page's questions about windows, monitors and the cursor. A call enters through handle,
 * which has run_command look its name up in kCommands and run the handler found there. Handlers
 * about a single window first resolve it with target_window, then turn one reading into JSON; the
 * others ask the desktop or the window registry directly. The service holds no state of its own,
 * so answers are read from the shell at the time of the call, and the maximise toggle is the only
 * command here that changes a window. The JSON helpers at the end are shared with other commands.
 */
#include "shell/services/window_service.h"

#include <cstdint>
#include <expected>

#include "drag_region_js.h"
#include "shell/runtime/shell_state.h"
#include "shell/services/service_args.h"
#include "shell/services/service_commands.h"
#include "web/scripts/script_text.h"

namespace nuvri {
namespace {

constexpr std::string_view kWindowNotFound = "window not found";

// The window named by the `label` argument, else the one holding the calling
// web view.
std::expected<platform::Window*, std::string> target_window(const ServiceCall& call) {
  // Two layers to unpack: the outer result fails when the argument cannot be read, the inner
  // optional is empty when there is none. A failed read is reported and does not fall back to the
  // caller's own window, which would answer about the wrong one.
  auto label = optional_arg<std::string>(call, "label");
  if (!label) return std::unexpected(std::move(label.error()));
  std::string_view wanted = WindowRegistry::window_label_of(call.webview_label);
  if (*label) wanted = **label;
  // The registry keeps ownership, so the pointer is for use within this call and must not be
  // stored: it dangles once the window is destroyed.
  platform::Window* found = call.shell.windows().find(wanted);
  if (!found) return std::unexpected(std::string(kWindowNotFound));
  return found;
}

using platform::Window;
using WindowRead = nlohmann::json (*)(const Window&);

// A command that reads one thing from the window the call is about.
template <WindowRead Read>
CommandResult about_window(const ServiceCall& call) {
  // Read is a template argument, so each entry in kCommands becomes a plain function of its own
  // without captured state. It runs only after the lookup has succeeded, which is why the readers
  // take a reference and test nothing.
  auto window = target_window(call);
  if (!window) return std::unexpected(std::move(window.error()));
  return Read(**window);
}

// Finds the monitor that contains a point by testing each in turn; the first match wins, so the
// list's order decides if monitors overlap.
CommandResult monitor_from_point(const ServiceCall& call) {
  auto x = arg<double>(call, "x");
  if (!x) return std::unexpected(std::move(x.error()));
  auto y = arg<double>(call, "y");
  if (!y) return std::unexpected(std::move(y.error()));
  for (const platform::Monitor& monitor : call.shell.desktop().monitors()) {
    // Held as doubles so that the sums below are done in floating point and fractional arguments
    // compare exactly. A monitor left of the origin works too: -1920 plus a width of 1920 gives a
    // right edge of 0.
    const double left = monitor.position.x;
    const double top = monitor.position.y;
    // The left and top edges belong to the monitor, the right and bottom ones do not. With
    // monitors at 0 and 1920, each 1920 wide, x = 1920 falls only in the second.
    if (*x >= left && *x < left + monitor.size.width && *y >= top && *y < top + monitor.size.height) {
      return monitor_json(monitor);
    }
  }
  // A default-constructed value is JSON null: a point outside every monitor is an answer, not an
  // error.
  return nlohmann::json();
}

CommandResult toggle_maximize(const ServiceCall& call) {
  auto window = target_window(call);
  if (!window) return std::unexpected(std::move(window.error()));
  // As the title bar's own double click: only a window that may be maximised.
  if ((*window)->is_resizable() && (*window)->is_maximizable()) (*window)->toggle_maximize();
  // The answer is null whether or not the window was toggled, so the caller cannot tell a refusal
  // from a change.
  return nlohmann::json();
}

CommandResult primary_monitor(const ServiceCall& call) { return monitor_json(call.shell.desktop().primary_monitor()); }

CommandResult available_monitors(const ServiceCall& call) {
  // Made an array explicitly, because a default value would be null and a page would get null
  // instead of [] when there are no monitors.
  nlohmann::json list = nlohmann::json::array();
  for (const platform::Monitor& monitor : call.shell.desktop().monitors()) list.push_back(monitor_json(monitor));
  return list;
}

CommandResult cursor_position(const ServiceCall& call) {
  return physical_position_json(call.shell.desktop().cursor_position());
}

CommandResult all_windows(const ServiceCall& call) { return call.shell.windows().labels(); }

// Lambdas that return a bool, number or string spell out the JSON return type, since otherwise
// their type would not match WindowRead; those calling a JSON helper already do. The two constant
// null readers still go through about_window, so an unknown label is an error there as well.
constexpr NamedCommand<CommandHandler> kCommands[] = {
    {"title", answer_now<about_window<[](const Window& w) -> nlohmann::json { return w.title(); }>>},
    {"inner_size", answer_now<about_window<[](const Window& w) { return physical_size_json(w.inner_size()); }>>},
    {"outer_size", answer_now<about_window<[](const Window& w) { return physical_size_json(w.outer_size()); }>>},
    {"inner_position",
     answer_now<about_window<[](const Window& w) { return physical_position_json(w.inner_position()); }>>},
    {"outer_position",
     answer_now<about_window<[](const Window& w) { return physical_position_json(w.outer_position()); }>>},
    {"scale_factor", answer_now<about_window<[](const Window& w) -> nlohmann::json { return w.scale_factor(); }>>},
    {"theme", answer_now<about_window<[](const Window& w) -> nlohmann::json { return theme_name(w.theme()); }>>},
    {"is_fullscreen", answer_now<about_window<[](const Window& w) -> nlohmann::json { return w.is_fullscreen(); }>>},
    {"is_minimized", answer_now<about_window<[](const Window& w) -> nlohmann::json { return w.is_minimized(); }>>},
    {"is_maximized", answer_now<about_window<[](const Window& w) -> nlohmann::json { return w.is_maximized(); }>>},
    {"is_focused", answer_now<about_window<[](const Window& w) -> nlohmann::json { return w.is_focused(); }>>},
    {"is_decorated", answer_now<about_window<[](const Window& w) -> nlohmann::json { return w.is_decorated(); }>>},
    {"is_resizable", answer_now<about_window<[](const Window& w) -> nlohmann::json { return w.is_resizable(); }>>},
    {"is_maximizable",
     answer_now<about_window<[](const Window& w) -> nlohmann::json { return w.is_maximizable(); }>>},
    {"is_minimizable",
     answer_now<about_window<[](const Window& w) -> nlohmann::json { return w.is_minimizable(); }>>},
    {"is_closable", answer_now<about_window<[](const Window& w) -> nlohmann::json { return w.is_closable(); }>>},
    {"is_visible", answer_now<about_window<[](const Window& w) -> nlohmann::json { return w.is_visible(); }>>},
    {"is_enabled", answer_now<about_window<[](const Window& w) -> nlohmann::json { return w.is_enabled(); }>>},
    {"is_always_on_top",
     answer_now<about_window<[](const Window& w) -> nlohmann::json { return w.is_always_on_top(); }>>},
    {"current_monitor", answer_now<about_window<[](const Window& w) { return monitor_json(w.current_monitor()); }>>},
    // Names of the mobile systems' activities and scenes; a desktop window has neither.
    {"activity_name", answer_now<about_window<[](const Window&) { return nlohmann::json(); }>>},
    {"scene_identifier", answer_now<about_window<[](const Window&) { return nlohmann::json(); }>>},
    {"internal_toggle_maximize", answer_now<toggle_maximize>},
    {"monitor_from_point", answer_now<monitor_from_point>},
    {"primary_monitor", answer_now<primary_monitor>},
    {"available_monitors", answer_now<available_monitors>},
    {"cursor_position", answer_now<cursor_position>},
    {"get_all_windows", answer_now<all_windows>},
};

class WindowService final : public Service {
 public:
  std::string_view name() const override { return "window"; }

  std::optional<std::string> page_script() const override {
    // Rendered for the platform the shell is running on; the name is a parameter so that the other
    // form can be rendered on any system.
    return render_drag_region_script(platform::platform_name());
  }

  bool handle(const ServiceCall& call, Reply& reply) override { return run_command(kCommands, call, reply); }
};

}  // namespace

std::unique_ptr<Service> make_window_service() { return std::make_unique<WindowService>(); }

std::string render_drag_region_script(std::string_view platform_name) {
  std::string script(embedded_text(embedded::drag_region_js));
  // The leading newline keeps the call on a line of its own, even if the embedded text ends in a
  // line comment.
  script += "\ninstallDragRegions(window, ";
  // An exact, case-sensitive match: "macos" gives true, any other name, the empty one included,
  // gives false.
  script += platform_name == "macos" ? "true" : "false";
  // The callback passes on the command name alone. A window command sent this way has no label, so
  // target_window picks the window of the calling page.
  script += ", (command) => window.__SHELL_INTERNALS__.invoke(command));\n";
  return script;
}

nlohmann::json physical_size_json(platform::PhysicalSize size) {
  return {{"width", size.width}, {"height", size.height}};
}

nlohmann::json physical_position_json(platform::PhysicalPosition position) {
  return {{"x", position.x}, {"y", position.y}};
}

// Any value other than dark is reported as "light", so the answer is one of two strings.
std::string_view theme_name(platform::Theme theme) { return theme == platform::Theme::dark ? "dark" : "light"; }

// A plain Monitor converts to the optional, so callers that already hold one and callers that may
// have none share this function.
nlohmann::json monitor_json(const std::optional<platform::Monitor>& monitor) {
  if (!monitor) return nullptr;
  // The two optional parts differ: a monitor without a name keeps the "name" key with null, while
  // one without a work area has no "workArea" key at all.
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
