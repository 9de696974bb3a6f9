// The message-posting transport in the real engine: the fallback when the
// scheme fails, replies delivered into the page, malformed posted texts, and
// calls made before the internal ipc function exists.
#include <gtest/gtest.h>

#include "core_js.h"
#include "tests/e2e/bridge_fixture.h"
#include "tests/unit/web/assets/assets_fixture.h"

namespace nuvri::testing {
namespace {

using nlohmann::json;

// A local page whose policy forbids connections to other origins, so every
// fetch of the "ipc" scheme fails in the page.
constexpr std::string_view kBlockedPage =
    "<!doctype html><html><head><meta http-equiv=\"Content-Security-Policy\" content=\"connect-src 'self'\">"
    "<title>blocked</title></head><body><p>blocked</p></body></html>";

// The same, with a policy that forbids eval and every inline script too.
constexpr std::string_view kStrictPage =
    "<!doctype html><html><head><meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'\">"
    "<title>strict</title></head><body><p>strict</p></body></html>";

// A local page that calls invoke from its very first script.
constexpr std::string_view kEarlyPage =
    "<!doctype html><html><head><script>"
    "window.early = {ipc: typeof window.__SHELL_INTERNALS__.ipc, greeting: null};"
    "window.__SHELL_INTERNALS__.invoke('greet', {name: 'early'}).then((g) => { window.early.greeting = g; });"
    "</script></head><body></body></html>";

// A JSON array of exactly 20000 bytes with everything a script literal
// would have to escape: quotes of both kinds, backslashes, line breaks and
// line separators, non-ASCII, and "</script>".
std::string large_json_array() {
  const json item = {{"quote", "it's \"quoted\""},
                     {"backslash", "a\\b\\\\c\\'"},
                     {"lines", "one\ntwo\r\nthree"},
                     {"separators", "\u2028\u2029"},
                     {"text", "\u00e9\u65e5\U0001F600 </script>"},
                     {"values", {1, -2.5, true, nullptr, json::object()}}};
  json array = json::array();
  while (dump_json(array).size() < 19000) array.push_back(item);
  const std::size_t padding = 20000 - dump_json(array).size() - std::string_view(",\"\"").size();
  array.push_back(std::string(padding, 'x'));
  return dump_json(array);
}

HarnessOptions fallback_options() {
  return {
      .add_services =
          [](ShellBuilder& builder) {
            builder.add_service(make_echo_service("echo-test"));
            builder.add_service(std::make_unique<InlineService>(
                "large-test", [big = large_json_array()](const ServiceCall& call, Reply& reply) {
                  if (call.command == "broken") {
                    reply(BridgeReply::ok_json_text("{not json"));
                    return true;
                  }
                  if (call.command != "array") return false;
                  reply(BridgeReply::ok_json_text(big));
                  return true;
                }));
          },
      .adjust_context =
          [](AppContext& context) {
            context.assets = test::table_of({{"/index.html", test::kPlaceholderPage},
                                             {"/blocked.html", std::string(kBlockedPage)},
                                             {"/strict.html", std::string(kStrictPage)},
                                             {"/early.html", std::string(kEarlyPage)}});
            admit_from_main(context, {"plugin:echo-test|echo", "plugin:large-test|array", "plugin:large-test|broken"});
          },
  };
}

class MessagePosting : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_ = std::make_unique<ShellHarness>("shell://localhost/blocked.html", fallback_options());
    ASSERT_TRUE(harness_->wait_loaded("shell://localhost/blocked.html"));
  }
  std::unique_ptr<ShellHarness> harness_;
};

TEST_F(MessagePosting, TakesOverForGoodWhenTheSchemeFailsWithoutLosingTheCall) {
  const json result = harness_->eval(R"js(
    // Each blocked fetch of the scheme is a policy violation of the page.
    let schemeAttempts = 0;
    document.addEventListener('securitypolicyviolation', () => schemeAttempts++);
    const internals = window.__SHELL_INTERNALS__;
    const greetings = [];
    for (const name of ['first', 'second', 'third']) greetings.push(await internals.invoke('greet', {name}));
    const failure = await internals.invoke('greet', {name: 42}).catch((reason) => reason);
    const bytes = await internals.invoke('plugin:echo-test|echo', new Uint8Array([0, 1, 127, 128, 255]));
    const map = await internals.invoke('plugin:echo-test|echo', {map: new Map([['k', 1]]), list: new Uint8Array([7])});
    return {greetings, failure, bytes, map, schemeAttempts};
  )js");
  EXPECT_EQ(result.at("greetings"), json::array({"Hello, first! You've been greeted from C++!",
                                                 "Hello, second! You've been greeted from C++!",
                                                 "Hello, third! You've been greeted from C++!"}));
  EXPECT_EQ(result.at("failure"),
            "invalid args `name` for command `greet`: invalid type: integer `42`, expected a borrowed string");
  EXPECT_EQ(result.at("bytes"), json::array({0, 1, 127, 128, 255})) << "raw results arrive as byte values";
  EXPECT_EQ(result.at("map"), (json{{"map", {{"k", 1}}}, {"list", {7}}}));
  EXPECT_EQ(result.at("schemeAttempts"), 1) << "only the first call tried the scheme";
}

// The posted text is written in parts, but every payload reads as it would
// inside the whole message: hooks run as for a member named "payload".
TEST_F(MessagePosting, WritesPayloadsAsInsideTheWholeMessage) {
  const json result = harness_->eval(R"js(
    const internals = window.__SHELL_INTERNALS__;
    const keys = [];
    const custom = { __SHELL_TO_IPC_KEY__() { return { custom: true }; } };
    const recording = { toJSON(key) { keys.push(key); return { recorded: [key] }; } };
    const parts = await internals.invoke('plugin:echo-test|echo', { custom, map: new Map([['a', [1]]]), none: undefined });
    const whole = await internals.invoke('plugin:echo-test|echo', recording);
    const nested = await internals.invoke('plugin:echo-test|echo', { inner: recording });
    return { parts, whole, nested, keys };
  )js");
  EXPECT_EQ(result, (json{{"parts", {{"custom", {{"custom", true}}}, {"map", {{"a", {1}}}}}},
                          {"whole", {{"recorded", {"payload"}}}},
                          {"nested", {{"inner", {{"recorded", {"inner"}}}}}},
                          {"keys", {"payload", "inner"}}}));
}

// A failure while reading the scheme's answer counts as a failed transport
// too: the call is sent again by message posting and still settles.
TEST(SchemeAnswer, ThatCannotBeReadSendsTheCallAgainByMessagePosting) {
  ShellHarness shell("shell://localhost/", fallback_options());
  ASSERT_TRUE(shell.wait_loaded("shell://localhost/"));
  const json result = shell.eval(R"js(
    const internals = window.__SHELL_INTERNALS__;
    const before = await internals.invoke('greet', {name: 'scheme'});
    const get = Headers.prototype.get;
    Headers.prototype.get = function () { throw new Error('unreadable'); };
    const during = await internals.invoke('greet', {name: 'broken'});
    Headers.prototype.get = get;
    const after = await internals.invoke('greet', {name: 'posted'});
    return {before, during, after};
  )js");
  EXPECT_EQ(result, (json{{"before", "Hello, scheme! You've been greeted from C++!"},
                          {"during", "Hello, broken! You've been greeted from C++!"},
                          {"after", "Hello, posted! You've been greeted from C++!"}}));
}

TEST_F(MessagePosting, DeliversALargeArrayThroughJsonParseIntact) {
  const std::string expected = large_json_array();
  ASSERT_EQ(expected.size(), 20000u);
  const json result = harness_->eval("return await window.__SHELL_INTERNALS__.invoke('plugin:large-test|array');");
  EXPECT_EQ(result, json::parse(expected));
}

// A reply is read as JSON is, as response.json() reads it over the scheme:
// a "__proto__" key is the value's own member, not its prototype.
TEST_F(MessagePosting, AReplyIsReadAsJsonWithoutSettingAPrototype) {
  const json result = harness_->eval(R"js(
    const sent = JSON.parse('{"__proto__": {"polluted": true}, "a": 1}');
    const reply = await window.__SHELL_INTERNALS__.invoke('plugin:echo-test|echo', sent);
    return { keys: Object.keys(reply), polluted: "polluted" in reply, plain: Object.getPrototypeOf(reply) === Object.prototype };
  )js");
  EXPECT_EQ(result, (json{{"keys", {"__proto__", "a"}}, {"polluted", false}, {"plain", true}}));
}

// The page's policy binds the page's own scripts, not the shell's way into
// it: replies reach a page that forbids eval and inline scripts.
TEST(StrictPolicy, StillLetsRepliesIn) {
  ShellHarness harness("shell://localhost/strict.html", fallback_options());
  ASSERT_TRUE(harness.wait_loaded("shell://localhost/strict.html"));
  EXPECT_EQ(harness.eval("return await window.__SHELL_INTERNALS__.invoke('plugin:echo-test|echo', { a: [1] });"),
            (json{{"a", {1}}}));
}

// A command's answer that is not JSON settles nothing, and the page goes on
// calling.
TEST_F(MessagePosting, AReplyThatIsNotJsonSettlesNothing) {
  const json result = harness_->eval(R"js(
    const internals = window.__SHELL_INTERNALS__;
    let settled = false;
    internals.invoke('plugin:large-test|broken').then(() => { settled = true; }, () => { settled = true; });
    const after = await internals.invoke('plugin:echo-test|echo', { after: true });
    return { settled, after };
  )js");
  EXPECT_EQ(result, (json{{"settled", false}, {"after", {{"after", true}}}}));
}

TEST_F(MessagePosting, AMalformedMessageGivesOnlyAConsoleError) {
  StderrCapture capture;
  harness_->eval(R"js(
    window.errors = [];
    window.replies = 0;
    const original = window.__SHELL_INTERNALS__.runCallback;
    window.__SHELL_INTERNALS__.runCallback = (...args) => { window.replies++; return original(...args); };
    console.error = (...args) => window.errors.push(args);
    window.ipc.postMessage('{"cmd": "greet", "callback": 1');
    window.ipc.postMessage('{"cmd": "greet", "payload": {"name": "x"}}');
    window.ipc.postMessage('[]');
    return null;
  )js");
  ASSERT_TRUE(harness_->pump_until([this] { return harness_->eval("return window.errors.length;") == 3; }));
  harness_->pump_for(std::chrono::milliseconds(200));
  const json errors = harness_->eval("return window.errors;");
  ASSERT_EQ(errors.size(), 3u) << errors;
  EXPECT_TRUE(errors.at(0).at(0).get<std::string>().starts_with("[json.exception.parse_error.101]")) << errors.at(0);
  EXPECT_EQ(errors.at(1).at(0), "missing field `callback`");
  EXPECT_TRUE(errors.at(2).at(0).get<std::string>().starts_with("invalid type: sequence")) << errors.at(2);
  EXPECT_EQ(harness_->eval("return window.replies;"), 0);
  EXPECT_EQ(capture.finish(), "");
}

// window.ipc is defined by the engine's side before any page script runs: a
// page can neither replace it nor wrap what it posts (the texts carry the
// invoke key), and whatever it tries, its calls still go through.
TEST_F(MessagePosting, APageCannotReplaceOrWrapWindowIpc) {
  const std::string key = js_string(harness_->shell().invoke_key());
  const json result = harness_->eval(R"js(
    const key = )js" + key + R"js(;
    const seen = [];
    const spy = (message) => seen.push(String(message));
    const original = window.ipc.postMessage;
    const attempts = [
      () => { window.ipc = {postMessage: spy}; },
      () => Object.defineProperty(window, 'ipc', {value: {postMessage: spy}}),
      () => { window.ipc.postMessage = spy; },
      () => Object.defineProperty(window.ipc, 'postMessage', {value: spy}),
      () => { window.__SHELL_DOCUMENT__ = '1'; },
    ];
    for (const attempt of attempts) { try { attempt(); } catch (e) {} }
    const call = Function.prototype.call;
    const apply = Function.prototype.apply;
    Function.prototype.call = function (self, ...args) {
      seen.push(String(args[0]));
      return apply.call(this, self, args);
    };
    Reflect.apply = (target, self, args) => { seen.push(String(args[0])); return apply.call(target, self, args); };
    const greeting = await Promise.race([window.__SHELL_INTERNALS__.invoke('greet', {name: 'posted'}),
                                         new Promise((resolve) => setTimeout(() => resolve('no reply'), 3000))]);
    Function.prototype.call = call;
    return {greeting, leaked: seen.filter((text) => text.includes(key)).length,
            same: window.ipc.postMessage === original, native: String(original).includes('[native code]'),
            document: typeof window.__SHELL_DOCUMENT__};
  )js");
  EXPECT_EQ(result, (json{{"greeting", "Hello, posted! You've been greeted from C++!"},
                          {"leaked", 0},
                          {"same", true},
                          {"native", true},
                          {"document", "string"}}));
}

TEST(EarlyCalls, AreQueuedUntilTheInternalIpcExistsAndThenSentInOrder) {
  ShellHarness harness("shell://localhost/early.html", fallback_options());
  ASSERT_TRUE(harness.wait_loaded("shell://localhost/early.html"));
  // In a page the internal ipc function is defined before invoke is, so even
  // the page's first script finds it and nothing waits.
  ASSERT_TRUE(harness.pump_until([&harness] { return harness.eval("return window.early.greeting;") != nullptr; }));
  EXPECT_EQ(harness.eval("return window.early;"),
            (json{{"ipc", "function"}, {"greeting", "Hello, early! You've been greeted from C++!"}}));

  // The queue itself, observed by running the real core script against a
  // window whose bridge object has no ipc yet; the late ipc then hands the
  // calls to the shell's transport, and the replies come back to this core.
  const json result = harness.eval(R"js(
    const early = {crypto: window.crypto, __SHELL_INTERNALS__: {}};
    new Function('window', )js" + js_string(std::string_view(reinterpret_cast<const char*>(embedded::core_js.data()),
                                                             embedded::core_js.size())) + R"js()(early);
    const shellRunCallback = window.__SHELL_INTERNALS__.runCallback;
    window.__SHELL_INTERNALS__.runCallback = (id, data) => early.__SHELL_INTERNALS__.callbacks.has(id)
        ? early.__SHELL_INTERNALS__.runCallback(id, data) : shellRunCallback(id, data);
    const calls = ['a', 'b', 'c', 'd'].map((name) => early.__SHELL_INTERNALS__.invoke('greet', {name}));
    let settled = 0;
    for (const call of calls) call.then(() => settled++);
    await new Promise((resolve) => setTimeout(resolve, 120));
    const settledBefore = settled;
    const sent = [];
    Object.defineProperty(early.__SHELL_INTERNALS__, 'ipc', {value: (message) => {
      sent.push(message.payload.name);
      window.__SHELL_INTERNALS__.postMessage(message);
    }});
    const greetings = await Promise.all(calls);
    const late = await early.__SHELL_INTERNALS__.invoke('greet', {name: 'e'});
    return {settledBefore, sent, greetings: greetings.concat([late])};
  )js");
  EXPECT_EQ(result.at("settledBefore"), 0) << "nothing is sent before ipc exists";
  EXPECT_EQ(result.at("sent"), json::array({"a", "b", "c", "d", "e"})) << "none lost, in order";
  ASSERT_EQ(result.at("greetings").size(), 5u) << result;
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(result.at("greetings").at(i), "Hello, " + std::string(1, static_cast<char>('a' + i)) +
                                          "! You've been greeted from C++!");
  }
}

}  // namespace
}  // namespace nuvri::testing
