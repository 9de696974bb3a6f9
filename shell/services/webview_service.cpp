#include "shell/services/webview_service.h"

#include <expected>

#include "print_js.h"
#include "shell/services/window_service.h"
#include "shell/runtime/shell_state.h"
#include "web/bridge/command_args.h"
#include "web/scripts/script_text.h"

namespace nuvri {
namespace {

using Result = std::expected<nlohmann::json, std::string>;

// The web view named by `label`, else the calling one; each window holds one
// web view, under the window's own label.
std::expected<platform::Window*, std::string> window_of_webview(const ServiceCall& call) {
  auto label = read_optional_arg<std::string>(call.command, "label", call.call.body);
  if (!label) return std::unexpected(std::move(label.error()));
  platform::Window* window = call.shell.find_window(label->value_or(std::string(call.webview_label)));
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

Result all_webviews(const ServiceCall& call) {
  nlohmann::json list = nlohmann::json::array();
  for (const std::string& label : call.shell.window_labels()) {
    platform::Window* window = call.shell.find_window(label);
    if (!window) continue;
    list.push_back({{"label", window->webview().label()}, {"windowLabel", label}});
  }
  return list;
}

Result run(const ServiceCall& call) {
  if (call.command == "get_all_webviews") return all_webviews(call);
  auto window = window_of_webview(call);
  if (!window) return std::unexpected(std::move(window.error()));
  platform::WebView& webview = (*window)->webview();
  if (call.command == "webview_position") return physical_position_json(webview.position());
  if (call.command == "webview_size") return physical_size_json(webview.size());
  // internal_toggle_devtools
  if (devtools_enabled(call.shell, (*window)->label())) (*window)->toggle_devtools();
  return nlohmann::json();
}

class WebviewService final : public Service {
 public:
  std::string_view name() const override { return "webview"; }

  std::optional<std::string> page_script() const override {
    return std::string(embedded_text(embedded::print_js));
  }

  bool handle(const ServiceCall& call, Reply& reply) override {
    if (call.command != "get_all_webviews" && call.command != "webview_position" && call.command != "webview_size" &&
        call.command != "internal_toggle_devtools") {
      return false;
    }
    Result result = run(call);
    reply(result ? BridgeReply::ok(*result) : BridgeReply::error(result.error()));
    return true;
  }
};

}  // namespace

std::unique_ptr<Service> make_webview_service() { return std::make_unique<WebviewService>(); }

}  // namespace nuvri
