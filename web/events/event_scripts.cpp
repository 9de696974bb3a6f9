/*
 * Builds the JavaScript that records a listener in a page, removes it again and delivers an event
 * to a set of listener ids. Registration and removal work on one registry object on `window`,
 * keyed by event name and then by event id, while delivery goes through a separate dispatch
 * function. Names are quoted here, but the target and payload are inserted as they come and must
 * already be JSON text.
 */
#include "web/events/event_scripts.h"

#include <nlohmann/json.hpp>

#include "web/scripts/script_text.h"

namespace nuvri {

std::string listener_registration_script(std::string_view event, std::uint32_t event_id,
                                         std::string_view target_json, std::uint32_t handler_id) {
  std::string script = "(function () {\n  const registryName = ";
  script += js_string_literal(kListenerRegistryName);
  script += ";\n  const event = ";
  script += js_string_literal(event);
  // The objects have no prototype, so an event called "toString" is not mistaken for an existing
  // entry. Because the inner property is configurable, registering the same event id again
  // replaces its record.
  script += R"js(;
  if (!(registryName in window)) {
    Object.defineProperty(window, registryName, { value: Object.create(null) });
  }
  const registry = window[registryName];
  if (!(event in registry)) {
    Object.defineProperty(registry, event, { value: Object.create(null) });
  }
  Object.defineProperty(registry[event], )js";
  script += std::to_string(event_id);
  script += ", {\n    value: { target: ";
  script += target_json;
  script += ", handlerId: ";
  script += std::to_string(handler_id);
  script += " },\n    configurable: true,\n  });\n})();\n";
  return script;
}

std::string listener_removal_script(std::string_view event, std::uint32_t event_id) {
  // A missing registry or event entry makes `listeners` falsy, and the script then does nothing.
  std::string script = "(function () {\n  const registry = window[";
  script += js_string_literal(kListenerRegistryName);
  script += "];\n  const listeners = registry && registry[";
  script += js_string_literal(event);
  script += "];\n  if (listeners) delete listeners[";
  script += std::to_string(event_id);
  script += "];\n})();\n";
  return script;
}

std::string event_delivery_script(std::string_view event, std::string_view payload_json,
                                  std::span<const std::uint32_t> event_ids) {
  std::string script = "(function () { const fn = window[";
  // An id needs at most ten digits and a comma, hence eleven characters each.
  script.reserve(script.size() + payload_json.size() + event.size() + event_ids.size() * 11 + 120);
  script += js_string_literal(kListenerDispatchName);
  // A page without the dispatch function ignores the event.
  script += "]; fn && fn({event: ";
  script += js_string_literal(event);
  script += ", payload: ";
  script += payload_json;
  script += "}, [";
  for (std::size_t i = 0; i < event_ids.size(); ++i) {
    if (i != 0) script += ',';
    script += std::to_string(event_ids[i]);
  }
  script += "]) })();";
  return script;
}

}  // namespace nuvri
