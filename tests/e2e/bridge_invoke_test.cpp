// invoke from the embedded page and from a remote page, in the real engine:
// what each command name and payload comes back as.
#include <gtest/gtest.h>

#include "tests/e2e/bridge_fixture.h"
#include "tests/e2e/page_fixtures.h"
#include "tests/support/loopback_server.h"

namespace nuvri::testing {
namespace {

using nlohmann::json;

std::string greeting(std::string_view name) {
  return "Hello, " + std::string(name) + "! You've been greeted from C++!";
}

const std::string kInvalidName = "invalid args `name` for command `greet`: ";

struct InvokeCase {
  std::string what;
  std::string command_js;
  std::string payload_js;
  json expected;  // {"ok": value} or {"err": reason}
};

json ok(json value) { return {{"ok", std::move(value)}}; }
json err(std::string reason) { return {{"err", std::move(reason)}}; }

// "opener" is in the access table but the harness registers no opener, so a
// test service under that name stands for a registered service that does
// not know a command it is allowed to receive.
HarnessOptions with_unknowing_opener() {
  return {.add_services =
              [](ShellBuilder& builder) {
                builder.add_service(std::make_unique<InlineService>(
                    "opener", [](const ServiceCall&, Reply&) { return false; }));
              },
          .adjust_context = {}};
}

TEST(BridgeInvoke, LocalPageCallsAndTheirOutcomes) {
  ShellHarness harness("shell://localhost/", with_unknowing_opener());
  ASSERT_TRUE(harness.wait_loaded("shell://localhost/"));

  const std::string bytes_payload = kInvalidName + "command greet expected a value for key name but the IPC call used a bytes payload";
  const std::string missing_name = kInvalidName + "command greet missing required key name";
  const InvokeCase cases[] = {
      {"a name", "'greet'", "{name: 'Ada'}", ok(greeting("Ada"))},
      {"quotes, backslash, non-ASCII", "'greet'", R"({name: 'a "q" \\ \u00e9 \u65e5 \ud83d\ude00 \u2028'})",
       ok(greeting("a \"q\" \\ \u00e9 \u65e5 \U0001F600 \u2028"))},
      // Payloads only a script can make; the command's own tests read every
      // kind of JSON value.
      {"default payload", "'greet'", "undefined", err(missing_name)},
      {"Uint8Array", "'greet'", "new Uint8Array([1, 2])", err(bytes_payload)},
      {"ArrayBuffer", "'greet'", "new Uint8Array([1, 2]).buffer", err(bytes_payload)},
      {"Array", "'greet'", "[1, 2, 3]", err(bytes_payload)},
      {"case", "'Greet'", "{name: 'x'}", err("Command Greet not found")},
      {"trailing space", "'greet '", "{name: 'x'}", err("Command greet  not found")},
      {"missing letter", "'gret'", "{name: 'x'}", err("Command gret not found")},
      {"extra letter", "'greets'", "{name: 'x'}", err("Command greets not found")},
      {"allowed, service not registered", "'plugin:tray|new'", "{}", err("plugin tray not found")},
      {"allowed, service does not know it", "'plugin:opener|open_url'", "{url: 'https://example.com'}",
       err("Command open_url not found")},
      {"no rule names it", "'plugin:window|set_title'", "{title: 'x'}",
       err("Command plugin:window|set_title not allowed by ACL")},
      {"nothing of that name", "'plugin:nothing|here'", "{}", err("Command plugin:nothing|here not allowed by ACL")},
      {"service name case", "'plugin:Tray|new'", "{}", err("Command plugin:Tray|new not allowed by ACL")},
      {"command name case", "'plugin:tray|New'", "{}", err("Command plugin:tray|New not allowed by ACL")},
      {"prefix case makes it an app command", "'Plugin:tray|new'", "{}", err("Command Plugin:tray|new not found")},
      {"no command part", "'plugin:tray'", "{}", err("Command plugin:tray not allowed by ACL")},
      {"empty command part", "'plugin:tray|'", "{}", err("Command plugin:tray| not allowed by ACL")},
      // Names are matched whole: a further "|" part makes another name.
      {"extra bar", "'plugin:tray|new|more'", "{}", err("Command plugin:tray|new|more not allowed by ACL")},
      {"bar in the service part", "'plugin:|tray|new'", "{}", err("Command plugin:|tray|new not allowed by ACL")},
  };
  for (const InvokeCase& c : cases) {
    EXPECT_EQ(harness.eval(invoke_outcome_js(c.command_js, c.payload_js)), c.expected) << c.what;
  }
}

TEST(BridgeInvoke, ManyConcurrentCallsEachSettleTheirOwnPromise) {
  ShellHarness harness("shell://localhost/");
  ASSERT_TRUE(harness.wait_loaded("shell://localhost/"));
  const json result = harness.eval(R"js(
    const names = Array.from({length: 200}, (_, i) => 'n' + i);
    const settled = await Promise.allSettled(names.map((name, i) =>
      window.__SHELL_INTERNALS__.invoke(i % 2 ? 'greet' : 'nope' + i, {name})));
    const wrong = settled.filter((s, i) => i % 2
        ? s.value !== "Hello, " + names[i] + "! You've been greeted from C++!"
        : s.reason !== 'Command nope' + i + ' not found');
    return {wrong: wrong.length, left: window.__SHELL_INTERNALS__.callbacks.size};
  )js");
  EXPECT_EQ(result, (json{{"wrong", 0}, {"left", 0}})) << "and no callback is left behind";
}

// Raw bodies of every size class the scheme's reader handles differently
// (none, a few bytes, just under, at and just over its first read, and bodies
// read in growing steps up to its largest, ending on a step or one byte past
// it) come back over the scheme byte for byte.
TEST(BridgeInvoke, RawBodiesOfEverySizeComeBackIntactOverTheScheme) {
  HarnessOptions options{
      .add_services = [](ShellBuilder& builder) { builder.add_service(make_echo_service("echo-test")); },
      .adjust_context = [](AppContext& context) { admit_from_main(context, {"plugin:echo-test|echo"}); },
  };
  ShellHarness harness("shell://localhost/", std::move(options));
  ASSERT_TRUE(harness.wait_loaded("shell://localhost/"));
  const json result = harness.eval(R"js(
    const sizes = [0, 1, 16383, 16384, 16385, 32768, 300001, 1 << 20, 2 << 20, (2 << 20) + 1, 3000001];
    const wrong = [];
    for (const size of sizes) {
      const bytes = new Uint8Array(size);
      for (let i = 0; i < size; i++) bytes[i] = (i * 7 + (i >> 8)) & 255;
      const back = new Uint8Array(await window.__SHELL_INTERNALS__.invoke('plugin:echo-test|echo', bytes));
      if (back.length !== size || back.some((value, i) => value !== bytes[i])) wrong.push(size);
    }
    return wrong;
  )js");
  EXPECT_EQ(result, json::array());
}

using RemotePage = RemoteSignInPage;

TEST_F(RemotePage, IsRefusedEveryCommandButTheChannelFetch) {
  const InvokeCase cases[] = {
      {"greet", "'greet'", "{name: 'x'}", err("Command greet not allowed by ACL")},
      {"an unknown app command", "'gret'", "{}", err("Command gret not allowed by ACL")},
      {"a command local pages may run", "'plugin:window|title'", "{}",
       err("Command plugin:window|title not allowed by ACL")},
      {"an unregistered service", "'plugin:tray|new'", "{}", err("Command plugin:tray|new not allowed by ACL")},
      {"the channel fetch", "'plugin:__SHELL_CHANNEL__|fetch'", "{}", err("missing channel id header")},
  };
  for (const InvokeCase& c : cases) {
    EXPECT_EQ(harness_->eval(invoke_outcome_js(c.command_js, c.payload_js)), c.expected) << c.what;
  }
  EXPECT_EQ(harness_->eval("return [window.isShell, typeof window.__SHELL_INTERNALS__.invoke];"),
            json::array({true, "function"}))
      << "the remote page still detects the shell";
}

TEST_F(RemotePage, FetchesTheLocalSchemeUnderCors) {
  // The local scheme allows the start URL's origin, which this page has.
  EXPECT_EQ(harness_->eval(R"js(
    const response = await fetch('shell://localhost/');
    const text = await response.text();
    return [response.status, text.includes('Chargement de Quillmark Nuvri...')];
  )js"),
            json::array({200, true}));
}

TEST(BridgeInvoke, TheLocalSchemeAllowsOnlyTheStartUrlsOrigin) {
  LoopbackServer start;
  LoopbackServer other;
  start.serve("/login", "<!doctype html><p>start</p>");
  other.serve("/elsewhere", "<!doctype html><p>elsewhere</p>");
  ShellHarness harness(start.origin() + "/login");
  ASSERT_TRUE(harness.wait_loaded(start.origin() + "/login"));
  ASSERT_TRUE(harness.navigate(other.origin() + "/elsewhere"));
  EXPECT_EQ(harness.eval(R"js(
    try { await fetch('shell://localhost/'); return 'fetched'; } catch (error) { return error.name; }
  )js"),
            "TypeError");
}

}  // namespace
}  // namespace nuvri::testing
