#include "shell/events/page_script_queue.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "shell/runtime/shell_state.h"

namespace nuvri {

struct PageScriptQueue::Queue {
  // A run of scripts for one document; a web view's runs stay in order.
  struct Pending {
    PageDocument document;
    std::string scripts;
    std::vector<std::function<void()>> on_dropped;
  };

  explicit Queue(ShellState& owner) : shell(owner) {}

  void flush() {
    // Asked before every bridge reply, and nearly always with nothing queued.
    if (!has_pending.load(std::memory_order_acquire)) return;
    std::map<std::string, std::vector<Pending>, std::less<>> ready;
    {
      std::scoped_lock lock(mutex);
      ready.swap(pending);
      flush_posted = false;
      has_pending.store(false, std::memory_order_release);
    }
    for (auto& [label, runs] : ready) {
      for (Pending& page : runs) {
        platform::WebView* webview = shell.windows().find_webview(label);
        if (webview && webview->document().id == page.document.id) {
          webview->evaluate_in(page.document, page.scripts);
        } else {
          for (const auto& dropped : page.on_dropped) dropped();
        }
      }
    }
  }

  ShellState& shell;
  std::mutex mutex;
  std::map<std::string, std::vector<Pending>, std::less<>> pending;
  bool flush_posted = false;
  // Set with `pending` under the mutex; read without it to skip an empty flush.
  std::atomic<bool> has_pending = false;
};

PageScriptQueue::PageScriptQueue(ShellState& shell) : queue_(std::make_shared<Queue>(shell)) {}

PageScriptQueue::~PageScriptQueue() = default;

void PageScriptQueue::flush() { queue_->flush(); }

void PageScriptQueue::push(std::string_view webview_label, const PageDocument& document, std::string_view script,
                           std::function<void()> on_dropped) {
  bool post = false;
  {
    std::scoped_lock lock(queue_->mutex);
    auto& pending = queue_->pending;
    auto found = pending.find(webview_label);
    if (found == pending.end()) found = pending.try_emplace(std::string(webview_label)).first;
    auto& runs = found->second;
    if (runs.empty() || runs.back().document.id != document.id) runs.push_back(Queue::Pending{.document = document});
    Queue::Pending& page = runs.back();
    // Each in its own try: a handler that throws must not cost the scripts
    // behind it in the same evaluation.
    page.scripts += "try {\n";
    page.scripts += script;
    page.scripts += "\n} catch (error) { console.error(error); }\n";
    if (on_dropped) page.on_dropped.push_back(std::move(on_dropped));
    queue_->has_pending.store(true, std::memory_order_release);
    post = !std::exchange(queue_->flush_posted, true);
  }
  if (post) {
    queue_->shell.loop().post([weak = std::weak_ptr<Queue>(queue_)] {
      if (auto queue = weak.lock()) queue->flush();
    });
  }
}

}  // namespace nuvri
