// The bridge's path from a page's call to its answer, on the fake desktop:
// the invoke key, the access table, and where a call is sent.
#include <gtest/gtest.h>

#include "tests/unit/shell/support/fake_shell.h"
#include "web/bridge/invoke_key.h"
#include "web/bridge/ipc_scheme_endpoint.h"

namespace nuvri::testing {
namespace {

using nlohmann::json;

TEST(ShellDispatch, ACallWithAWrongInvokeKeyGetsNoAnswerOfAnyKind) {
  FakeShell shell;
  for (const std::string_view key : {"", "not-the-key"}) {
    HttpRequest request = shell.invoke_request("plugin:window|title", json::object());
    // The prepared request already carries the shell's real key, so that header is removed first.
    // Otherwise the request would hold two headers of this name, one of them valid.
    std::erase_if(request.headers, [](const HttpHeader& header) { return header.name == kShellInvokeKeyHeader; });
    request.headers.push_back({std::string(kShellInvokeKeyHeader), std::string(key)});
    ::testing::internal::CaptureStderr();
    // Delivered by hand because send() runs the loop until a response is there, with a limit of
    // ten seconds, and here none may come. The reply handle shows that the ipc scheme took the
    // request; the response inside it stays empty.
    const auto reply = shell.window().fake_webview().deliver_scheme_request("ipc", std::move(request));
    shell.settle();
    const std::string written = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->response) << "key '" << key << "': the page's request stays pending";
    // Compared whole, so a refused call writes this one line to stderr and nothing else.
    EXPECT_EQ(written, std::string(kInvalidInvokeKeyLine) + "\n");
  }
}

TEST(ShellDispatch, CallsAreAnsweredByTheirAccessAndTheirTarget) {
  FakeShell shell;
  struct Case {
    std::string_view what;
    std::string_view command;
    std::string_view origin;
    std::string_view kind;
    json value;
  };
  // The two greet rows show which check comes first. From the local page the call passes the
  // access table and fails for want of a handler; from the remote page the access table refuses
  // it. The tray row has a rule but no service behind it.
  const Case cases[] = {
      {"a service command a local page may run", "plugin:window|title", kLocalOrigin, "ok", "Quillmark"},
      {"an app command with no handler", "greet", kLocalOrigin, "error", "Command greet not found"},
      {"allowed, but no such service", "plugin:tray|new", kLocalOrigin, "error", "plugin tray not found"},
      {"no rule of that name", "plugin:nothing|here", kLocalOrigin, "error",
       "Command plugin:nothing|here not allowed by ACL"},
      {"a remote page", "plugin:window|title", kRemoteOrigin, "error",
       "Command plugin:window|title not allowed by ACL"},
      {"a remote page, app command", "greet", kRemoteOrigin, "error", "Command greet not allowed by ACL"},
  };
  shell.window().state().title = "Quillmark";
  for (const Case& c : cases) {
    const auto outcome = shell.invoke(c.command, json::object(), c.origin);
    ASSERT_TRUE(outcome) << c.what;
    // Refusals come back with status 200 as well, so a page has to look at the kind to tell them
    // from a success.
    EXPECT_EQ(outcome->status, 200) << c.what;
    EXPECT_EQ(outcome->kind, c.kind) << c.what;
    EXPECT_EQ(outcome->value, c.value) << c.what;
  }
}

TEST(ShellDispatch, TheApplicationsCommandsRunAfterTheAccessCheck) {
  int calls = 0;
  FakeShell shell({.add_services = [&calls](ShellBuilder& builder) {
    builder.set_command_handler([&calls](const BridgeCall& call, Reply& reply) {
      // Returning false leaves the command unhandled, which the caller sees as "not found", as
      // with gret below.
      if (call.command != "greet") return false;
      ++calls;
      reply(BridgeReply::ok("hello " + std::get<json>(call.body).value("name", "")));
      return true;
    });
  }});
  const auto local = shell.invoke("greet", {{"name", "x"}});
  ASSERT_TRUE(local);
  EXPECT_EQ(local->kind, "ok");
  EXPECT_EQ(local->value, "hello x");
  const auto unknown = shell.invoke("gret", {{"name", "x"}});
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->value, "Command gret not found");
  const auto remote = shell.invoke("greet", {{"name", "x"}}, kRemoteOrigin);
  ASSERT_TRUE(remote);
  EXPECT_EQ(remote->value, "Command greet not allowed by ACL");
  // Of the three calls, the local greet counts once, gret returns before the increment, and the
  // remote greet is stopped by the access check.
  EXPECT_EQ(calls, 1) << "a refused call never reaches the handler";
}

TEST(ShellDispatch, ACallFromAWebViewWhoseWindowIsGoneIsAnsweredAsSuch) {
  FakeShell shell;
  // A request the engine had already routed when the window went.
  const platform::SchemeRegistration ipc = shell.window().fake_webview().options().schemes.front();
  ASSERT_EQ(ipc.scheme, "ipc");
  shell.window().destroy();
  shell.settle();
  ASSERT_EQ(shell.state().windows().find("main"), nullptr);

  std::optional<HttpResponse> answer;
  ipc.handler("main", platform::PageDocument{}, shell.invoke_request("plugin:window|title", json::object()),
              [&answer](HttpResponse response) { answer = std::move(response); });
  ASSERT_TRUE(answer);
  const HttpResponse expected = ipc_webview_gone_response();
  EXPECT_EQ(answer->status, expected.status);
  EXPECT_EQ(answer->body, expected.body);
}

}  // namespace
}  // namespace nuvri::testing
