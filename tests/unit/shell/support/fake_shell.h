#pragma once
// Runs the shell on the fake desktop (platform/fake): the real builder,
// state, bridge and services, with windows and web views that record what
// the shell asks of them, so a test can act as the page and the user.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/fake/fake_desktop.h"
#include "platform/fake/fake_system.h"
#include "shell/runtime/builder.h"
#include "shell/bridge/service.h"
#include "shell/runtime/shell_app.h"
#include "shell/runtime/shell_state.h"
#include "tests/support/inline_services.h"

namespace nuvri::testing {

// A page of the embedded front end, and one of the remote service.
inline constexpr std::string_view kLocalOrigin = "shell://localhost";
inline constexpr std::string_view kRemoteOrigin = "https://app.quillmark.example";
inline constexpr std::string_view kLocalPage = "shell://localhost/index.html";

struct FakeShellOptions {
  std::function<void(ShellBuilder&)> add_services;
  std::function<void(AppContext&)> adjust_context;
  // Otherwise the settings' windows open when the test runs the app.
  bool open_main_window = true;
};

// What a page's invoke came back with over the scheme transport.
struct SchemeOutcome {
  int status = 0;
  // The Shell-Response header: "ok" or "error".
  std::string kind;
  nlohmann::json value;
};

class FakeShell {
 public:
  // Builds the shell and opens the settings' main window (see the options).
  explicit FakeShell(FakeShellOptions options = {});
  ~FakeShell();
  FakeShell(const FakeShell&) = delete;
  FakeShell& operator=(const FakeShell&) = delete;

  ShellApp& app() { return *app_; }
  ShellState& state() { return app_->state(); }
  platform::fake::FakeDesktop& desktop() { return *desktop_; }
  platform::fake::FakeEventLoop& loop() { return desktop_->event_loop(); }
  // The live window with this label; fails the test when there is none.
  platform::fake::FakeWindow& window(std::string_view label = "main");
  // Opens another window like the main one under `label`.
  void open_window(std::string label);

  // The request a page at `origin` sends for `command`.
  HttpRequest invoke_request(std::string_view command, const nlohmann::json& args,
                             std::string_view origin = kLocalOrigin) const;
  // Sends it from the web view `label`, turns the loop until the shell has
  // answered, and reads the answer; nothing when no answer came.
  std::optional<SchemeOutcome> send(std::string_view label, HttpRequest request);
  std::optional<SchemeOutcome> invoke(std::string_view command, const nlohmann::json& args = nlohmann::json::object(),
                                      std::string_view origin = kLocalOrigin) {
    return send("main", invoke_request(command, args, origin));
  }

  // Posts a call as the page in `label` would over the message transport.
  bool post_call(std::string_view label, std::string_view command, const nlohmann::json& args,
                 std::uint32_t callback = 11, std::uint32_t error = 12);
  // Every script evaluated in the web view `label`, joined in order.
  std::string page_scripts(std::string_view label = "main");

  // Listens, as the page in `label` would, to `event` sent to that window.
  void listen_in_window(std::string_view label, std::string_view event);

  // Turns the loop until nothing is left to do.
  void settle();
  // The window's web view commits a local page: scheme calls from the local
  // origin then belong to its document, and what they send reaches it.
  void show_local_page(std::string_view label = "main");

 private:
  platform::fake::FakeDesktop* desktop_ = nullptr;  // owned by the shell's state
  std::unique_ptr<ShellApp> app_;
};

// The AppContext the shipped program assembles, for the fake desktop.
AppContext test_app_context();

}  // namespace nuvri::testing
