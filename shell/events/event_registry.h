#pragma once
// Which pages listen to which events. The event service adds and removes
// listeners as pages ask; emitting an event asks the registry which of each
// page's listeners it reaches. Safe from any thread: events may be emitted
// from the task pool as well as from the main thread.
#include <cstdint>
#include <expected>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "web/bridge/page_document.h"

namespace nuvri {

// Whom a listener wants to hear from, or whom an emitted event is for.
struct EventTarget {
  enum class Kind { any, any_label, app, window, webview, webview_window };
  Kind kind = Kind::any;
  std::string label;  // empty for any and app

  static EventTarget any() { return {}; }
  static EventTarget any_label(std::string label) { return {Kind::any_label, std::move(label)}; }
  static EventTarget window(std::string label) { return {Kind::window, std::move(label)}; }

  // The page API's form: {kind: "Any"}, {kind: "AnyLabel", label}, {kind: "App"},
  // {kind: "Window" | "Webview" | "WebviewWindow", label}; a bare text is a label.
  static std::expected<EventTarget, std::string> from_json(const nlohmann::json& value);
  nlohmann::json to_json() const;

  friend bool operator==(const EventTarget&, const EventTarget&) = default;
};

// Whether an event sent to `sent_to` reaches a listener that asked for
// `listening_for`. "Any" on either side reaches everything; "AnyLabel" meets
// every labelled target of its label; a window and a web view of one label
// both meet the web view window of that label.
bool target_reaches(const EventTarget& sent_to, const EventTarget& listening_for);

using EventId = std::uint32_t;

// The listeners of one page that an emitted event reaches.
struct EventDelivery {
  std::string webview_label;
  // The document that made the listeners.
  PageDocument document;
  std::vector<EventId> ids;
};

class EventRegistry {
 public:
  // Records a listener of `document`, the page in `webview_label`, and
  // returns its id.
  EventId add(std::string_view webview_label, const PageDocument& document, std::string_view event,
              EventTarget target);
  // Removes the listener if that page owns it; false when it had no such listener.
  bool remove(std::string_view webview_label, std::string_view event, EventId id);
  // Forgets every listener of a page (its document was replaced or its web view went away).
  void remove_page(std::string_view webview_label);

  // Per page, in order of first listener, the listeners of `event` that an
  // event sent to `target` reaches; with no target (a global emit), all of them.
  std::vector<EventDelivery> deliveries(std::string_view event, const std::optional<EventTarget>& target) const;
  // Whether an event sent to `target` reaches a listener of that page.
  bool page_listens(std::string_view event, std::string_view webview_label, const EventTarget& target) const;

 private:
  struct Listener {
    EventId id;
    std::string webview_label;
    PageDocument document;
    EventTarget target;
  };

  mutable std::mutex mutex_;
  EventId next_id_ = 0;
  std::map<std::string, std::vector<Listener>, std::less<>> listeners_;
};

}  // namespace nuvri
