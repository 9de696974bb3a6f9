/*
 * Keeps a map from event name to its listeners under one mutex, and decides which of them an event
 * reaches. Single listeners come and go by id, or a whole web view is swept at once, and both ways
 * of removing drop a name whose list became empty. The two queries share one matching rule for
 * targets. Targets are read from and written to JSON through a single table of kind names.
 */
#include "shell/events/event_registry.h"

#include <algorithm>
#include <array>
#include <utility>

#include "web/bridge/bridge_call.h"

namespace nuvri {
namespace {

struct KindName {
  EventTarget::Kind kind;
  std::string_view name;
  // Whether the kind carries a label: parsing then demands one, and writing includes it.
  bool labelled;
};

constexpr std::array<KindName, 6> kKindNames{{
    {EventTarget::Kind::any, "Any", false},
    {EventTarget::Kind::any_label, "AnyLabel", true},
    {EventTarget::Kind::app, "App", false},
    {EventTarget::Kind::window, "Window", true},
    {EventTarget::Kind::webview, "Webview", true},
    {EventTarget::Kind::webview_window, "WebviewWindow", true},
}};

const KindName& name_of(EventTarget::Kind kind) {
  for (const KindName& entry : kKindNames) {
    if (entry.kind == kind) return entry;
  }
  return kKindNames[0];
}

}  // namespace

std::expected<EventTarget, std::string> EventTarget::from_json(const nlohmann::json& value) {
  if (value.is_string()) return any_label(value.get<std::string>());
  if (!value.is_object()) return std::unexpected("an event target is a label or an object with a kind");
  const auto kind = value.find("kind");
  if (kind == value.end() || !kind->is_string()) return std::unexpected(std::string("the event target has no kind"));
  const std::string& kind_text = kind->get_ref<const std::string&>();
  for (const KindName& entry : kKindNames) {
    // The match is exact, so "window" in lower case is an unknown kind.
    if (entry.name != kind_text) continue;
    EventTarget target{entry.kind, {}};
    // A label given with an unlabelled kind is ignored, so {kind: "App", label: "x"} parses to App
    // with an empty label.
    if (entry.labelled) {
      const auto label = value.find("label");
      if (label == value.end() || !label->is_string()) {
        return std::unexpected("the event target of kind " + kind_text + " has no label");
      }
      target.label = label->get<std::string>();
    }
    return target;
  }
  return std::unexpected("unknown event target kind " + dump_json(*kind));
}

nlohmann::json EventTarget::to_json() const {
  const KindName& entry = name_of(kind);
  nlohmann::json json{{"kind", entry.name}};
  if (entry.labelled) json["label"] = label;
  return json;
}

bool target_reaches(const EventTarget& sent_to, const EventTarget& listening_for) {
  using Kind = EventTarget::Kind;
  if (sent_to.kind == Kind::any || listening_for.kind == Kind::any) return true;
  // This comes before the label comparison because App has no label to compare; it meets only App.
  if (sent_to.kind == Kind::app || listening_for.kind == Kind::app) return sent_to.kind == listening_for.kind;
  if (sent_to.label != listening_for.label) return false;
  if (sent_to.kind == Kind::any_label || listening_for.kind == Kind::any_label) return true;
  // Labels are equal here and neither side is AnyLabel. An event for Window "main" reaches
  // listeners for Window or WebviewWindow "main", but not Webview "main".
  return sent_to.kind == listening_for.kind || sent_to.kind == Kind::webview_window ||
         listening_for.kind == Kind::webview_window;
}

EventId EventRegistry::add(std::string_view webview_label, const PageDocument& document, std::string_view event,
                           EventTarget target) {
  std::scoped_lock lock(mutex_);
  // Ids start at 1 so that no page sees a falsy listener id.
  const EventId id = ++next_id_;
  auto found = listeners_.find(event);
  if (found == listeners_.end()) found = listeners_.emplace(std::string(event), std::vector<Listener>{}).first;
  found->second.push_back({id, std::string(webview_label), document, std::move(target)});
  return id;
}

bool EventRegistry::remove(std::string_view webview_label, std::string_view event, EventId id) {
  std::scoped_lock lock(mutex_);
  const auto found = listeners_.find(event);
  if (found == listeners_.end()) return false;
  auto& list = found->second;
  const auto gone = std::remove_if(list.begin(), list.end(), [&](const Listener& listener) {
    // The id alone is not enough: a page that passes another web view's listener id removes
    // nothing and gets false.
    return listener.id == id && listener.webview_label == webview_label;
  });
  // Taken before the erase, which invalidates the iterator.
  const bool removed = gone != list.end();
  list.erase(gone, list.end());
  if (list.empty()) listeners_.erase(found);
  return removed;
}

void EventRegistry::remove_page(std::string_view webview_label) {
  std::scoped_lock lock(mutex_);
  for (auto it = listeners_.begin(); it != listeners_.end();) {
    std::erase_if(it->second, [&](const Listener& listener) { return listener.webview_label == webview_label; });
    // Erasing a map entry invalidates its iterator, so the loop continues from the one erase
    // returns.
    it = it->second.empty() ? listeners_.erase(it) : std::next(it);
  }
}

std::vector<EventDelivery> EventRegistry::deliveries(std::string_view event,
                                                     const std::optional<EventTarget>& target) const {
  // Holds copies of labels and documents, so the caller can use it after the lock is released.
  std::vector<EventDelivery> result;
  std::scoped_lock lock(mutex_);
  const auto found = listeners_.find(event);
  if (found == listeners_.end()) return result;
  for (const Listener& listener : found->second) {
    if (target && !target_reaches(*target, listener.target)) continue;
    // Label and document id must both match, so listeners left by an earlier document in the same
    // web view get their own entry. If listeners 1 and 3 belong to page A and 2 to page B, the
    // result is A with ids 1, 3, then B with id 2.
    auto page = std::find_if(result.begin(), result.end(), [&](const EventDelivery& delivery) {
      return delivery.webview_label == listener.webview_label && delivery.document.id == listener.document.id;
    });
    if (page == result.end()) {
      // Inserting may reallocate the vector, so the iterator is taken from the return value.
      page = result.insert(result.end(), EventDelivery{listener.webview_label, listener.document, {}});
    }
    page->ids.push_back(listener.id);
  }
  return result;
}

bool EventRegistry::page_listens(std::string_view event, std::string_view webview_label,
                                 const EventTarget& target) const {
  std::scoped_lock lock(mutex_);
  const auto found = listeners_.find(event);
  if (found == listeners_.end()) return false;
  // Stops at the first match and compares the label only, not the document.
  return std::any_of(found->second.begin(), found->second.end(), [&](const Listener& listener) {
    return listener.webview_label == webview_label && target_reaches(target, listener.target);
  });
}

}  // namespace nuvri
