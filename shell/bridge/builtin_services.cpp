/*
 * Builds the shell's own services and hands ownership of each to the shell, stopping at the first
 * one that fails.
 */
#include "shell/bridge/builtin_services.h"

#include "shell/services/app_service.h"
#include "shell/services/event_service.h"
#include "shell/services/image_service.h"
#include "shell/services/menu_service.h"
#include "shell/services/path_service.h"
#include "shell/services/resources_service.h"
#include "shell/services/webview_service.h"
#include "shell/services/window_service.h"
#include "shell/runtime/shell_state.h"

namespace nuvri {

std::expected<void, std::string> register_builtin_services(ShellState& shell) {
  // The order is fixed: it is the order of the services' page scripts.
  std::unique_ptr<Service> services[] = {
      make_path_service(), make_event_service(),     make_window_service(), make_webview_service(),
      make_app_service(),  make_resources_service(), make_image_service(),  make_menu_service(),
  };
  // All eight exist before the first is added. On an early return the array destroys those not yet
  // moved out, and the ones already added are not taken back here.
  for (auto& service : services) {
    if (auto added = shell.add_initialized_service(std::move(service)); !added) return added;
  }
  return {};
}

}  // namespace nuvri
