#pragma once
// Runs the real shell (real GTK window, real WebKitGTK web view) inside a
// test process, with a start URL of the test's choosing, and lets the test
// run script in the page and turn the main loop until something happens.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/platform.h"
#include "shell/runtime/builder.h"
#include "shell/runtime/shell_app.h"

namespace nuvri::testing {

struct HarnessOptions {
  // Adds services (for example a test-only one) before the build.
  std::function<void(ShellBuilder&)> add_services;
  // Changes the assembled context before the build (settings, scripts).
  std::function<void(AppContext&)> adjust_context;
};

class ShellHarness {
 public:
  explicit ShellHarness(std::string start_url, HarnessOptions options = {});
  ~ShellHarness();
  ShellHarness(const ShellHarness&) = delete;
  ShellHarness& operator=(const ShellHarness&) = delete;

  ShellApp& app() { return *app_; }
  ShellState& shell() { return app_->state(); }
  platform::Window& window();
  platform::WebView& webview() { return window().webview(); }

  // Turns the main loop until done() holds; false on timeout.
  bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(20));
  // Turns the main loop for a while, e.g. to let late replies arrive.
  void pump_for(std::chrono::milliseconds duration);
  // Waits until the page at a URL starting with `url_prefix` has loaded
  // (document.readyState is "complete").
  bool wait_loaded(std::string_view url_prefix, std::chrono::milliseconds timeout = std::chrono::seconds(20));
  // Runs `body` as an async function in the page and returns the JSON text
  // of its result (after any promise settles), or the exception's text.
  platform::EvaluationResult run(std::string_view body,
                                 std::chrono::milliseconds timeout = std::chrono::seconds(20));
  // As run(), parsed; a thrown exception becomes {"exception": text}.
  nlohmann::json eval(std::string_view body, std::chrono::milliseconds timeout = std::chrono::seconds(20));
  // As eval(), in the page of the window labelled `window_label`.
  nlohmann::json eval_in(std::string_view window_label, std::string_view body,
                         std::chrono::milliseconds timeout = std::chrono::seconds(20));
  // Navigates the web view and waits for the page.
  bool navigate(std::string_view url, std::chrono::milliseconds timeout = std::chrono::seconds(20));

 private:
  platform::EvaluationResult run_in(platform::WebView& webview, std::string_view body,
                                    std::chrono::milliseconds timeout);
  static nlohmann::json parsed(const platform::EvaluationResult& result);

  std::unique_ptr<ShellApp> app_;
};

// A JavaScript string literal for text.
std::string js_string(std::string_view text);

}  // namespace nuvri::testing
