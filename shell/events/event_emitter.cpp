/*
 * Turns one emitted event into at most one queued script per listening document, with the registry
 * choosing the listeners.
 */
#include "shell/events/event_emitter.h"

#include <string>

#include "shell/runtime/shell_state.h"
#include "web/bridge/bridge_call.h"
#include "web/events/event_scripts.h"

namespace nuvri {

void emit_event(ShellState& shell, std::string_view event, const nlohmann::json& payload,
                const std::optional<EventTarget>& target) {
  const auto deliveries = shell.events().deliveries(event, target);
  if (deliveries.empty()) return;
  // Serialised once, after the empty check, so an unheard event costs no dump and the deliveries
  // share one text.
  const std::string payload_json = dump_json(payload);
  for (const EventDelivery& delivery : deliveries) {
    shell.script_queue().push(delivery.webview_label, delivery.document,
                              event_delivery_script(event, payload_json, delivery.ids));
  }
}

}  // namespace nuvri
