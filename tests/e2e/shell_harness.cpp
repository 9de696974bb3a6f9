/*
 * Builds a complete shell around a chosen start address and drives it from the test's own thread.
 * Script goes to the web view asynchronously, and its reply arrives only while the main loop
 * turns, so each evaluation pumps that loop until the completion has stored a result or time runs
 * out. Loading and navigation are built on the same evaluation, by polling the page. Setup
 * problems throw, while script errors and timeouts come back as values the test can compare.
 */
#include "tests/e2e/shell_harness.h"

#include <memory>
#include <stdexcept>

#include "app/command_handler.h"
#include "app/startup.h"
#include "shell/runtime/shell_state.h"

namespace nuvri::testing {
namespace {

WindowUrl window_url(std::string_view text) {
  auto url = Url::parse(text);
  if (!url) throw std::runtime_error("bad test URL: " + url.error());
  if (url->scheme() == "http" || url->scheme() == "https") return ExternalUrl{*url};
  return AppSchemeUrl{*url};
}

}  // namespace

ShellHarness::ShellHarness(std::string start_url, HarnessOptions options) {
  auto builder = ShellBuilder::create();
  if (!builder) throw std::runtime_error(builder.error());
  builder->set_command_handler(
      [handler = CommandHandler{}](const BridgeCall& call, Reply& reply) { return handler.handle(call, reply); });
  if (options.add_services) options.add_services(*builder);

  AppContext context = build_app_context();
  context.settings.application.windows.at(0).url = window_url(start_url);
  // Runs after the start address is set, so a test can override that too.
  if (options.adjust_context) options.adjust_context(context);
  // Copied after the adjustments and before the build, which moves the context away.
  const WindowSettings main_window = context.settings.application.windows.at(0);

  auto app = std::move(*builder).build(std::move(context), platform::create_desktop);
  if (!app) throw std::runtime_error(app.error());
  app_ = std::move(*app);
  if (auto created = app_->create_window(main_window); !created) throw std::runtime_error(created.error());
}

ShellHarness::~ShellHarness() {
  app_.reset();
  // Let the toolkit finish tearing the window down before the next test.
  auto desktop = platform::create_desktop();
  // The condition never holds, so the loop turns for the full 50 ms.
  if (desktop) (*desktop)->event_loop().run_until([] { return false; }, std::chrono::milliseconds(50));
}

// Looked up afresh on each call, so a closed window gives an exception instead of a stale
// reference.
platform::Window& ShellHarness::window() {
  platform::Window* window = shell().windows().find("main");
  if (!window) throw std::runtime_error("the main window is gone");
  return *window;
}

bool ShellHarness::pump_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  return shell().loop().run_until(done, timeout);
}

void ShellHarness::pump_for(std::chrono::milliseconds duration) {
  shell().loop().run_until([] { return false; }, duration);
}

platform::EvaluationResult ShellHarness::run(std::string_view body, std::chrono::milliseconds timeout) {
  return run_in(webview(), body, timeout);
}

platform::EvaluationResult ShellHarness::run_in(platform::WebView& webview, std::string_view body,
                                                std::chrono::milliseconds timeout) {
  // Shared with the completion, which may still come after a timeout.
  auto result = std::make_shared<std::optional<platform::EvaluationResult>>();
  webview.call_async(body, [result](platform::EvaluationResult value) { *result = std::move(value); });
  if (!pump_until([&result] { return result->has_value(); }, timeout)) {
    return std::unexpected(std::string("timed out"));
  }
  // The first dereference goes through the shared pointer, the second through the optional, which
  // is known to be filled here.
  return **result;
}

nlohmann::json ShellHarness::parsed(const platform::EvaluationResult& result) {
  if (!result) return nlohmann::json{{"exception", result.error()}};
  // With exceptions off, text that isn't JSON yields a discarded value instead of throwing.
  return nlohmann::json::parse(*result, nullptr, false);
}

nlohmann::json ShellHarness::eval(std::string_view body, std::chrono::milliseconds timeout) {
  return parsed(run(body, timeout));
}

nlohmann::json ShellHarness::eval_in(std::string_view window_label, std::string_view body,
                                     std::chrono::milliseconds timeout) {
  platform::Window* window = shell().windows().find(window_label);
  if (!window) return nlohmann::json{{"exception", "no window labelled " + std::string(window_label)}};
  return parsed(run_in(window->webview(), body, timeout));
}

bool ShellHarness::wait_loaded(std::string_view url_prefix, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    // The web view reports the address it is going to before the page is
    // there, so ask the page itself where it is.
    const std::string check = "return document.readyState === 'complete' && location.href.startsWith(" +
                              js_string(url_prefix) + ");";
    // The result is JSON text, hence the comparison with "true". An error or timeout while pages
    // change counts as not loaded yet, and the loop asks again.
    if (auto loaded = run(check, std::chrono::milliseconds(2000)); loaded && *loaded == "true") return true;
    pump_for(std::chrono::milliseconds(20));
  }
  return false;
}

bool ShellHarness::navigate(std::string_view url, std::chrono::milliseconds timeout) {
  webview().load(url);
  return wait_loaded(url, timeout);
}

// JSON quoting also serves as script quoting: a"b becomes "a\"b". Text that isn't valid UTF-8
// makes dump throw.
std::string js_string(std::string_view text) { return nlohmann::json(std::string(text)).dump(); }

}  // namespace nuvri::testing
