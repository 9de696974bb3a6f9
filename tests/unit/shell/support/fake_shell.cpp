/*
 * Builds a real shell on a fake desktop and plays the part of the page for the tests. The
 * constructor resets the shared fake system, lets the test add services and change the context,
 * builds the app and opens the first configured window. Calls then go in either as scheme
 * requests, whose response is read back directly, or as posted messages, whose replies show up
 * among the evaluated scripts. Both carry the shell's current invoke key. Setup failures are
 * thrown as exceptions, which end the test that caused them.
 */
#include "tests/unit/shell/support/fake_shell.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "access/access_authority.h"
#include "access/builtin_access.h"
#include "access/glob.h"
#include "settings/default_icon.h"
#include "web/assets/asset_table.h"
#include "web/scripts/global_page_scripts.h"
#include "web/bridge/ipc_scheme_endpoint.h"

namespace nuvri::testing {

AppContext test_app_context() {
  auto settings = make_app_settings(kRemoteOrigin);
  if (!settings) throw std::runtime_error(settings.error());
  auto package = make_package_identity(*settings);
  // The package identity is derived from the settings, so it has to be made before they are moved
  // into the context.
  if (!package) throw std::runtime_error(package.error());
  auto authority = build_builtin_authority();
  if (!authority) throw std::runtime_error(authority.error());
  return AppContext{
      .settings = std::move(*settings),
      .package = std::move(*package),
      .app_icon = std::nullopt,
      .default_window_icon = default_window_icon(),
      .authority = std::move(*authority),
      .assets = embedded_assets(),
      .global_page_scripts = {page_api_script(), opener_api_script()},
  };
}

FakeShell::FakeShell(FakeShellOptions options) {
  // The fake system is shared by all tests in the process, so it is cleared before anything is
  // built on it.
  platform::fake::fake_system().reset();
  auto builder = ShellBuilder::create();
  if (!builder) throw std::runtime_error(builder.error());
  if (options.add_services) options.add_services(*builder);
  AppContext context = test_app_context();
  if (options.adjust_context) options.adjust_context(context);
  // Copied because the context is moved into build() below, and taken after adjust_context so that
  // a test's changes to the window settings count.
  const WindowSettings main_window = context.settings.application.windows.at(0);

  auto app = std::move(*builder).build(std::move(context), [this]() -> std::expected<std::unique_ptr<platform::Desktop>, std::string> {
    auto desktop = std::make_unique<platform::fake::FakeDesktop>();
    // The shell takes ownership of the desktop; this plain pointer is kept so that tests can still
    // reach it, and is valid only while app_ lives.
    desktop_ = desktop.get();
    return desktop;
  });
  if (!app) throw std::runtime_error(app.error());
  app_ = std::move(*app);
  if (!options.open_main_window) return;
  if (auto created = app_->create_window(main_window); !created) throw std::runtime_error(created.error());
}

FakeShell::~FakeShell() {
  // The shell goes first, so that it is not torn down over a fake system that has already been
  // cleared.
  app_.reset();
  platform::fake::fake_system().reset();
}

platform::fake::FakeWindow& FakeShell::window(std::string_view label) {
  platform::fake::FakeWindow* found = desktop_->window(label);
  if (!found) throw std::runtime_error("no window labelled " + std::string(label));
  return *found;
}

void FakeShell::open_window(std::string label) {
  // A copy of the first window's settings with only the label changed, so the shell's own settings
  // stay as they are.
  WindowSettings settings = state().context().settings.application.windows.at(0);
  settings.label = std::move(label);
  if (auto created = app_->create_window(settings); !created) throw std::runtime_error(created.error());
}

HttpRequest FakeShell::invoke_request(std::string_view command, const nlohmann::json& args,
                                      std::string_view origin) const {
  const std::string body = args.dump();
  return HttpRequest{
      .method = "POST",
      .url = "ipc://localhost/" + std::string(command),
      .headers = {{"Content-Type", "application/json"},
                  {std::string(kShellCallbackHeader), "1"},
                  {std::string(kShellErrorHeader), "2"},
                  {std::string(kShellInvokeKeyHeader), app_->state().invoke_key()},
                  {"Origin", std::string(origin)}},
      .body = {body.begin(), body.end()},
  };
}

std::optional<SchemeOutcome> FakeShell::send(std::string_view label, HttpRequest request) {
  const auto reply = window(label).fake_webview().deliver_scheme_request("ipc", std::move(request));
  if (!reply) throw std::runtime_error("the web view has no ipc scheme");
  // Ends as soon as the response is there. If the time runs out first, the caller gets an empty
  // optional instead of an exception.
  loop().run_until([&reply] { return reply->response.has_value(); }, std::chrono::seconds(10));
  if (!reply->response) return std::nullopt;
  const HttpResponse& response = *reply->response;
  const std::string text(response.body.begin(), response.body.end());
  // Parsing does not throw: a body that is not JSON gives a discarded value, and a missing
  // response header gives an empty kind.
  return SchemeOutcome{
      .status = response.status,
      .kind = std::string(find_header(response.headers, kShellResponseHeader).value_or("")),
      .value = nlohmann::json::parse(text, nullptr, false),
  };
}

bool FakeShell::post_call(std::string_view label, std::string_view command, const nlohmann::json& args,
                          std::uint32_t callback, std::uint32_t error) {
  // This transport has no headers, so the command, callback ids and invoke key travel inside the
  // message next to the arguments.
  const nlohmann::json message{{"cmd", command},
                               {"callback", callback},
                               {"error", error},
                               {"payload", args},
                               {"__SHELL_INVOKE_KEY__", state().invoke_key()}};
  return window(label).fake_webview().post_message(message.dump());
}

std::string FakeShell::page_scripts(std::string_view label) {
  std::string joined;
  // Scripts are joined in the order they ran, so a test can compare find() positions to check
  // which came first.
  for (const std::string& script : window(label).fake_webview().evaluated()) joined += script + "\n";
  return joined;
}

void FakeShell::listen_in_window(std::string_view label, std::string_view event) {
  // Tied to the current document, so a test that navigates has to do so before it listens.
  state().events().add(label, window(label).fake_webview().document(), event, EventTarget::window(std::string(label)));
}

void FakeShell::settle() { loop().run_pending(); }

void FakeShell::show_local_page(std::string_view label) {
  window(label).fake_webview().commit_navigation(std::string(kLocalPage));
}

}  // namespace nuvri::testing
