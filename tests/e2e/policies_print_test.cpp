// Every way a page can reach the engine's print function, in the real
// engine: on the local page and on a remote one, from the top page, from
// frames and with functions taken from frames. None opens a print dialog or
// prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/testing/probe.h"
#include "tests/e2e/policies_support.h"
#include "tests/e2e/shell_harness.h"
#include "tests/support/loopback_server.h"

namespace nuvri::testing {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// Notes, and closes, every window of this process that appears beside those
// on the screen when it starts. A print dialog is modal: while it is up, the
// page's print() and whatever turns the loop wait inside the dialog's own
// loop. So the watch looks from tasks that a thread of its own posts to the
// main loop, which that inner loop runs too; closing what it finds lets the
// test go on and report it.
class WindowWatch {
 public:
  explicit WindowWatch(platform::EventLoop& loop) : state_(std::make_shared<State>()) {
    for (const ShownWindow& window : platform::testing::shown_windows()) state_->known.push_back(window.handle);
    poster_ = std::thread([this, &loop] {
      while (!state_->stopped) {
        std::this_thread::sleep_for(100ms);
        if (state_->queued.exchange(true)) continue;
        loop.post([state = state_] { look(*state); });
      }
    });
  }
  ~WindowWatch() {
    state_->stopped = true;
    poster_.join();
  }
  WindowWatch(const WindowWatch&) = delete;
  WindowWatch& operator=(const WindowWatch&) = delete;

  // The titles of the windows that appeared since the last call.
  std::vector<std::string> take_appeared() {
    const std::scoped_lock lock(state_->mutex);
    return std::exchange(state_->appeared, {});
  }

 private:
  struct State {
    std::atomic<bool> stopped{false};
    std::atomic<bool> queued{false};
    std::mutex mutex;
    std::vector<std::uintptr_t> known;
    std::vector<std::uintptr_t> noted;
    std::vector<std::string> appeared;
  };

  static void look(State& state) {
    state.queued = false;
    if (state.stopped) return;
    for (const ShownWindow& window : platform::testing::shown_windows()) {
      if (std::ranges::find(state.known, window.handle) != state.known.end()) continue;
      if (std::ranges::find(state.noted, window.handle) == state.noted.end()) {
        state.noted.push_back(window.handle);
        const std::scoped_lock lock(state.mutex);
        state.appeared.push_back(window.title);
      }
      platform::testing::press_close_button(window);
    }
  }

  std::shared_ptr<State> state_;
  std::thread poster_;
};

// Notes in window.printEvents every print event of the top page and of each
// frame it makes, as a print that went ahead would fire them, and makes the
// frames the calls below use.
constexpr const char* kPrepare = R"(
  window.printEvents = [];
  window.listen = (target, where) => {
    for (const type of ['beforeprint', 'afterprint']) {
      target.addEventListener(type, () => window.printEvents.push(where + ' ' + type));
    }
  };
  listen(window, 'top');
  window.blankFrame = () => {
    const frame = document.createElement('iframe');
    document.body.append(frame);
    listen(frame.contentWindow, 'frame');
    return frame;
  };
  return null;)";

struct PrintPath {
  const char* what;
  std::string body;  // of a function whose result, or refusal, is compared
  json outcome;
};

const json kReturned = {{"returned", "undefined"}};

// The paths every page has. The replacement on the top page is refused by
// the access table; everything else is the engine's own print function,
// which returns nothing.
std::vector<PrintPath> print_paths() {
  return {
      {"window.print()", "return window.print();", {{"refused", "Command plugin:webview|print not allowed by ACL"}}},
      {"a blank frame's print()", "return blankFrame().contentWindow.print();", kReturned},
      {"a blank frame's print, called with the top window",
       "return blankFrame().contentWindow.print.call(window);",
       kReturned},
      {"a blank frame's print, called by the frame's own script",
       "return blankFrame().contentWindow.eval('print()');",
       kReturned},
      {"a frame's print, kept after the frame is gone",
       "const frame = blankFrame(); const print = frame.contentWindow.print; frame.remove();"
       " return print.call(window);",
       kReturned},
      // Last, since it takes the replacement away for good.
      {"window.print() with the replacement deleted",
       "delete window.print; return typeof window.print === 'function' ? window.print() : 'none';",
       {{"returned", "none"}}},
  };
}

class PrintRequests : public LoopbackPageTest {
 protected:
  // Takes every path on the page in the shell now, each once, and checks that
  // nothing came of it: no window beside the shell's own, no dialog, no
  // print event in any frame.
  void take_every_path(const std::vector<PrintPath>& paths) {
    ASSERT_EQ(shell_->eval(kPrepare), nullptr);
    WindowWatch watch(shell_->shell().loop());
    for (const PrintPath& path : paths) {
      SCOPED_TRACE(path.what);
      EXPECT_EQ(shell_->eval("try { const value = await (async () => { " + path.body +
                                 " })(); return {returned: String(value)}; }"
                                 " catch (reason) { return {refused: String(reason)}; }",
                             10s),
                path.outcome);
      shell_->pump_for(500ms);
      EXPECT_EQ(watch.take_appeared(), std::vector<std::string>{});
      EXPECT_FALSE(platform::testing::any_dialog_visible());
    }
    EXPECT_EQ(shell_->eval("return window.printEvents;"), json::array());
  }
};

TEST_F(PrintRequests, NoPathOnTheLocalPageOpensADialogOrPrints) {
  shell_ = std::make_unique<ShellHarness>("shell://localhost/");
  ASSERT_TRUE(shell_->wait_loaded("shell://localhost/"));
  ASSERT_TRUE(shell_->pump_until([] { return !platform::testing::shown_windows().empty(); }, 10s));
  take_every_path(print_paths());
}

TEST_F(PrintRequests, NoPathOnARemotePageOrItsFramesOpensADialogOrPrints) {
  // A frame of another site that prints itself as it loads and then tells
  // the page which print events it saw.
  LoopbackServer other(0, "127.0.0.2");
  other.serve("/printing", R"(<!doctype html><title>printing</title><script>
    const events = [];
    for (const type of ['beforeprint', 'afterprint']) addEventListener(type, () => events.push(type));
    print();
    parent.postMessage(JSON.stringify(events), '*');</script>)");
  open("/print", "<!doctype html><title>print</title><p>print</p>");

  std::vector<PrintPath> paths = print_paths();
  paths.insert(paths.begin(),
               {"another site's frame prints itself",
                "const told = new Promise((resolve) => addEventListener('message', (event) => resolve(event.data),"
                " {once: true})); const frame = document.createElement('iframe'); frame.src = " +
                    js_string(other.origin() + "/printing") + "; document.body.append(frame); return await told;",
                {{"returned", "[]"}}});
  take_every_path(paths);
}

}  // namespace
}  // namespace nuvri::testing
