#pragma once
// The shell's windows by label. Each window holds exactly one web view, and
// the web view carries the window's own label: this is the one place that
// rule is written down, and the one place a web view's window is found from
// its label.
//
// Windows are created and destroyed on the main thread; the lock lets
// services on the task pool look them up. Its lock comes after the access
// authority's, never before it.
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace nuvri {

class WindowRegistry {
 public:
  // The label of the window that holds the web view `webview_label`, and
  // the other way round. Fixed by the rule above: no lookup and no lock.
  static std::string_view window_label_of(std::string_view webview_label) { return webview_label; }
  static std::string_view webview_label_of(std::string_view window_label) { return window_label; }

  // Replaces any window that had the same label.
  void add(std::unique_ptr<platform::Window> window);
  platform::Window* find(std::string_view label) const;
  // The web view `webview_label`, in its window; null once the window is gone.
  platform::WebView* find_webview(std::string_view webview_label) const;
  std::unique_ptr<platform::Window> take(std::string_view label);
  std::size_t size() const;
  std::vector<std::string> labels() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::unique_ptr<platform::Window>, std::less<>> windows_;
};

}  // namespace nuvri
