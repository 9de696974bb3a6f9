/*
 * Turns native window events into named events with JSON payloads and sends them to the label of
 * the window concerned. One function picks the name and payload, another sends the result.
 * Creation is announced apart from that, first without a target and then to the new window. A
 * destroyed event is sent before the shell forgets the window's page.
 */
#include "shell/windows/window_events.h"

#include "shell/events/event_emitter.h"
#include "shell/services/window_service.h"
#include "shell/runtime/shell_state.h"

namespace nuvri {
namespace {

// The name views a string literal, so it stays valid after `page_event` returns. An empty name
// means there is nothing to send.
struct PageEvent {
  std::string_view name;
  nlohmann::json payload;
};

PageEvent page_event(const WindowRegistry& windows, std::string_view label, const platform::WindowEvent& event) {
  using Kind = platform::WindowEventKind;
  switch (event.kind) {
    case Kind::close_requested:
      return {"shell://close-requested", nullptr};
    case Kind::destroyed:
      return {"shell://destroyed", nullptr};
    case Kind::focused:
      return {"shell://focus", nullptr};
    case Kind::blurred:
      return {"shell://blur", nullptr};
    case Kind::moved:
      return {"shell://move", physical_position_json(event.position)};
    case Kind::resized:
      return {"shell://resize", physical_size_json(event.size)};
    case Kind::scale_factor_changed: {
      // The size is read from the live window, not from the event. If the label is no longer
      // registered, a value-initialised size is reported instead of dereferencing null.
      const platform::Window* window = windows.find(label);
      return {"shell://scale-change",
              {{"scaleFactor", event.scale_factor},
               {"size", physical_size_json(window ? window->inner_size() : platform::PhysicalSize{})}}};
    }
    case Kind::theme_changed:
      return {"shell://theme-changed", theme_name(event.theme)};
    case Kind::drag_enter:
      return {"shell://drag-enter", {{"paths", event.paths}, {"position", physical_position_json(event.drag_position)}}};
    case Kind::drag_over:
      return {"shell://drag-over", {{"position", physical_position_json(event.drag_position)}}};
    case Kind::drag_drop:
      return {"shell://drag-drop", {{"paths", event.paths}, {"position", physical_position_json(event.drag_position)}}};
    case Kind::drag_leave:
      return {"shell://drag-leave", nullptr};
  }
  // Reached by a kind that no case above handles; `emit_window_event` sees the empty name and
  // sends nothing.
  return {"", nullptr};
}

}  // namespace

void emit_window_created(ShellState& shell, std::string_view label) {
  const nlohmann::json payload{{"label", label}};
  emit_event(shell, "shell://window-created", payload);
  emit_event(shell, "shell://webview-created", payload);
  emit_event(shell, "shell://created", payload, EventTarget::window(std::string(label)));
}

void emit_window_event(ShellState& shell, std::string_view label, const platform::WindowEvent& event) {
  const PageEvent page = page_event(shell.windows(), label, event);
  if (!page.name.empty()) emit_event(shell, page.name, page.payload, EventTarget::window(std::string(label)));
  // The window's own page is gone with it; its listeners must not hold back
  // anything later, and nobody is left to fetch its channel data.
  if (event.kind == platform::WindowEventKind::destroyed) shell.forget_page(WindowRegistry::webview_label_of(label));
}

}  // namespace nuvri
