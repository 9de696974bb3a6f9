/*
 * Keeps the windows in a map that owns them, with each access to the map made under one mutex.
 * Lookups hand out plain pointers, while taking a window hands over ownership.
 */
#include "shell/windows/window_registry.h"

namespace nuvri {

void WindowRegistry::add(std::unique_ptr<platform::Window> window) {
  std::scoped_lock lock(mutex_);
  // Read before the move below, which leaves `window` null.
  const std::string label = window->label();
  windows_[label] = std::move(window);
}

platform::Window* WindowRegistry::find(std::string_view label) const {
  std::scoped_lock lock(mutex_);
  const auto found = windows_.find(label);
  return found == windows_.end() ? nullptr : found->second.get();
}

platform::WebView* WindowRegistry::find_webview(std::string_view webview_label) const {
  // `find` takes the lock itself; the mutex is not recursive, so it must not be held here.
  platform::Window* window = find(window_label_of(webview_label));
  return window ? &window->webview() : nullptr;
}

std::unique_ptr<platform::Window> WindowRegistry::take(std::string_view label) {
  std::scoped_lock lock(mutex_);
  const auto found = windows_.find(label);
  if (found == windows_.end()) return nullptr;
  // Moved out before the erase, so erasing does not destroy the window.
  auto window = std::move(found->second);
  windows_.erase(found);
  return window;
}

std::size_t WindowRegistry::size() const {
  std::scoped_lock lock(mutex_);
  return windows_.size();
}

std::vector<std::string> WindowRegistry::labels() const {
  std::scoped_lock lock(mutex_);
  std::vector<std::string> labels;
  for (const auto& [label, window] : windows_) labels.push_back(label);
  return labels;
}

}  // namespace nuvri
