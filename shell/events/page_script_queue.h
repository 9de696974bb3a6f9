#pragma once
// Scripts the shell runs in pages on its own account (event deliveries,
// channel messages), gathered per web view and evaluated together on the
// main thread: a burst of events costs one evaluation per page instead of
// one per event. Scripts for one web view run in the order they were pushed,
// each only in the document it was pushed for.
// Safe from any thread.
#include <functional>
#include <memory>
#include <string_view>

#include "web/bridge/page_document.h"

namespace nuvri {

class ShellState;

class PageScriptQueue {
 public:
  explicit PageScriptQueue(ShellState& shell);
  ~PageScriptQueue();
  PageScriptQueue(const PageScriptQueue&) = delete;
  PageScriptQueue& operator=(const PageScriptQueue&) = delete;

  // `on_dropped` runs (on the main thread) instead when the web view, or the
  // document in it, is gone by the time the script would run.
  void push(std::string_view webview_label, const PageDocument& document, std::string_view script,
            std::function<void()> on_dropped = {});
  // Evaluates what is pending now. Main thread only: a bridge reply that is
  // delivered at once must not overtake what was pushed before it.
  void flush();

 private:
  struct Queue;
  // Shared with the flush task posted to the loop, which may outlive the
  // shell: it then finds the queue gone and does nothing.
  std::shared_ptr<Queue> queue_;
};

}  // namespace nuvri
