#include "shell/services/webview_service.h"

#include <expected>

#include "print_js.h"
#include "shell/services/window_service.h"
#include "shell/runtime/shell_state.h"
#include "shell/services/service_args.h"
#include "shell/services/service_commands.h"
#include "web/scripts/script_text.h"

namespace nuvri {
namespace {

// The window of the web view named by `label`, else of the calling one.
std::expected<platform::Window*, std::string> window_of_webview(const ServiceCall& call) {
  auto label = optional_arg<std::string>(call, "label");
  if (!label) return std::unexpected(std::move(label.error()));
  const std::string webview_label = label->value_or(std::string(call.webview_label));
  platform::Window* window = call.shell.windows().find(WindowRegistry::window_label_of(webview_label));
  if (!window) return std::unexpected(std::string("webview not found"));
  return window;
}

// The inspector opens only for a web view whose settings ask for it.
bool devtools_enabled(const ShellState& shell, std::string_view label) {
  for (const WindowSettings& settings : shell.context().settings.windows()) {
    if (settings.label == label) return settings.devtools.value_or(false);
  }
  return false;
}

CommandResult all_webviews(const ServiceCall& call) {
  nlohmann::json list = nlohmann::json::array();
  const WindowRegistry& windows = call.shell.windows();
  for (const std::string& label : windows.labels()) {
    platform::Window* window = windows.find(label);
    if (!window) continue;
    list.push_back({{"label", window->webview().label()}, {"windowLabel", label}});
  }
  return list;
}

CommandResult webview_position(const ServiceCall& call) {
  auto window = window_of_webview(call);
  if (!window) return std::unexpected(std::move(window.error()));
  return physical_position_json((*window)->webview().position());
}

CommandResult webview_size(const ServiceCall& call) {
  auto window = window_of_webview(call);
  if (!window) return std::unexpected(std::move(window.error()));
  return physical_size_json((*window)->webview().size());
}

CommandResult toggle_devtools(const ServiceCall& call) {
  auto window = window_of_webview(call);
  if (!window) return std::unexpected(std::move(window.error()));
  if (devtools_enabled(call.shell, (*window)->label())) (*window)->toggle_devtools();
  return nlohmann::json();
}

constexpr NamedCommand<CommandHandler> kCommands[] = {
    {"get_all_webviews", answer_now<all_webviews>},
    {"webview_position", answer_now<webview_position>},
    {"webview_size", answer_now<webview_size>},
    {"internal_toggle_devtools", answer_now<toggle_devtools>},
};

class WebviewService final : public Service {
 public:
  std::string_view name() const override { return "webview"; }

  std::optional<std::string> page_script() const override {
    return std::string(embedded_text(embedded::print_js));
  }

  bool handle(const ServiceCall& call, Reply& reply) override { return run_command(kCommands, call, reply); }
};

}  // namespace

std::unique_ptr<Service> make_webview_service() { return std::make_unique<WebviewService>(); }

}  // namespace nuvri
