// What a page can reach, in the real engine: on a remote page every command
// name the catalogue knows, the application's own and names nobody knows are
// refused with the access text; on the local and the remote page alike the
// invoke key is nowhere a page script can look, and a page that replaces what
// the transport uses still never sees it.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "access/builtin_catalogue.h"
#include "tests/e2e/page_fixtures.h"
#include "tests/e2e/robustness_support.h"
#include "tests/e2e/shell_harness.h"
#include "tests/support/loopback_server.h"
#include "web/events/channel_store.h"

namespace nuvri::testing {
namespace {

using nlohmann::json;

// Every command the catalogue names, allowed or denied by any entry, as a
// page would send it.
std::set<std::string> catalogue_commands() {
  std::set<std::string> names;
  // The set drops repeats, so a command that several permissions name, or that is both allowed and
  // denied, is kept once per service.
  for (const auto& [key, manifest] : builtin_permission_catalogue()) {
    // For a service named window, the command title becomes "plugin:window|title".
    const std::string prefix = "plugin:" + std::string(manifest_service_name(key)) + "|";
    for (const auto& [identifier, entry] : manifest.permissions) {
      for (const std::string& command : entry.allowed_commands) names.insert(prefix + command);
      for (const std::string& command : entry.denied_commands) names.insert(prefix + command);
    }
  }
  return names;
}

using RemotePageSecurity = RemoteSignInPage;

TEST_F(RemotePageSecurity, EveryCommandNameIsRefusedWithTheAccessText) {
  const std::set<std::string> catalogue = catalogue_commands();
  ASSERT_EQ(catalogue.size(), 166U) << "the catalogue names 166 commands";
  std::vector<std::string> names(catalogue.begin(), catalogue.end());
  for (const char* name : {"greet", "", "Greet", "plugin:", "plugin:|", "plugin:window", "plugin:window|",
                           "plugin:Window|title", "plugin:window|title|extra", "plugin:window|title ",
                           "plugin:__SHELL_CHANNEL__|fetch|x", "plugin:__shell_channel__|fetch", "../greet",
                           "plugin:w\xC3\xADndow|title", "plugin:window%7Ctitle", "plugin:opener|open_path"}) {
    names.emplace_back(name);
  }
  names.push_back("plugin:" + std::string(4000, 'x') + "|y");

  const json outcomes = harness_->eval("const names = " + json(names).dump() + R"js(;
    const settled = await Promise.allSettled(names.map((name) => window.__SHELL_INTERNALS__.invoke(name, {})));
    return settled.map((s) => s.status === 'rejected' ? {err: s.reason} : {ok: s.value});
  )js", std::chrono::seconds(120));
  ASSERT_TRUE(outcomes.is_array()) << outcomes;
  ASSERT_EQ(outcomes.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(outcomes.at(i), (json{{"err", "Command " + names[i] + " not allowed by ACL"}})) << names[i];
  }

  // The channel fetch alone passes the check, and gets only its own refusal.
  const json fetch = harness_->eval(
      "try { return {ok: await window.__SHELL_INTERNALS__.invoke(" + js_string(kChannelFetchCommand) +
      ", {})}; } catch (reason) { return {err: reason}; }");
  ASSERT_TRUE(fetch.contains("err")) << fetch;
  EXPECT_EQ(fetch.at("err").get<std::string>().find("not allowed by ACL"), std::string::npos) << fetch;
}

// Walks everything reachable from window (own properties of every kind,
// prototypes, values behind getters, the source of every function) and
// returns where the needle turns up.
constexpr std::string_view kFindEverywhere = R"js(
  const seen = new Set();
  const found = [];
  const queue = [[window, 'window']];
  let visited = 0;
  const look = (value, path) => {
    if (typeof value === 'string') {
      if (value.includes(needle)) found.push(path);
    } else if ((typeof value === 'object' && value !== null) || typeof value === 'function') {
      if (!seen.has(value)) { seen.add(value); queue.push([value, path]); }
    }
  };
  while (queue.length > 0 && visited < 400000) {
    const [object, path] = queue.shift();
    visited++;
    if (typeof object === 'function') {
      try { look(Function.prototype.toString.call(object), path + '.toString()'); } catch (e) {}
    }
    let keys = [];
    try { keys = Reflect.ownKeys(object); } catch (e) {}
    for (const key of keys) {
      const name = path + '.' + String(key);
      let descriptor;
      try { descriptor = Object.getOwnPropertyDescriptor(object, key); } catch (e) { continue; }
      if (!descriptor) continue;
      if ('value' in descriptor) look(descriptor.value, name);
      if (descriptor.get) { look(descriptor.get, name + '[get]'); try { look(Reflect.get(object, key, window), name); } catch (e) {} }
      if (descriptor.set) look(descriptor.set, name + '[set]');
    }
    try { look(Object.getPrototypeOf(object), path + '.[[Prototype]]'); } catch (e) {}
  }
  for (const script of document.scripts) look(script.textContent, 'script');
  look(document.documentElement.outerHTML, 'document');
  return {found, visited, complete: queue.length === 0};
)js";

// The local page, whose calls are answered, and the remote sign-in page,
// whose calls are refused: the key is out of reach of both, and of a remote
// page whose own policy blocks its fetch of the scheme, so that its calls
// are posted as text that carries the key.
struct PageUnderTest {
  const char* name;
  bool remote;
  bool posting = false;
};

constexpr std::string_view kSignInPage = "<!doctype html><title>Sign in</title><p>sign in</p>";
constexpr std::string_view kSelfOnlySignInPage =
    "<!doctype html><meta http-equiv=\"Content-Security-Policy\" content=\"connect-src 'self'\">"
    "<title>Sign in</title><p>sign in</p>";

void PrintTo(const PageUnderTest& page, std::ostream* out) { *out << page.name; }

class KeyOutOfReach : public ::testing::TestWithParam<PageUnderTest> {
 protected:
  void SetUp() override {
    server_.serve("/login", std::string(GetParam().posting ? kSelfOnlySignInPage : kSignInPage));
    url_ = GetParam().remote ? server_.origin() + "/login" : "shell://localhost/";
    harness_ = std::make_unique<ShellHarness>(url_);
    ASSERT_TRUE(harness_->wait_loaded(url_));
  }

  // What a greet call from this page settles with.
  json greet_outcome() const {
    return GetParam().remote ? json{{"err", "Command greet not allowed by ACL"}}
                             : json{{"ok", "Hello, x! You've been greeted from C++!"}};
  }

  // Members are destroyed in reverse order, so the shell goes first, while the server its page
  // came from is still there.
  LoopbackServer server_;
  std::string url_;
  std::unique_ptr<ShellHarness> harness_;
};

TEST_P(KeyOutOfReach, TheInvokeKeyIsInNoPageVisibleProperty) {
  const std::string& key = harness_->shell().invoke_key();
  ASSERT_EQ(key.size(), 20U);
  // Let the page make a call first, so nothing left behind by one escapes the walk.
  EXPECT_EQ(harness_->eval("try { return {ok: await window.__SHELL_INTERNALS__.invoke('greet', {name: 'x'})}; }"
                           " catch (reason) { return {err: reason}; }"),
            greet_outcome());
  const json walk = harness_->eval("const needle = " + js_string(key) + ";" + std::string(kFindEverywhere),
                                   std::chrono::seconds(120));
  ASSERT_TRUE(walk.contains("found")) << walk;
  EXPECT_EQ(walk.at("found"), json::array()) << "the key is readable at these places";
  EXPECT_TRUE(walk.at("complete").get<bool>()) << "the walk stopped after " << walk.at("visited") << " objects";
  EXPECT_GT(walk.at("visited").get<int>(), 1000) << "the walk saw the page's objects";

  // The walk does find a needle that is there.
  const json control = harness_->eval("window.__planted = {deep: ['x-needle-x']}; const needle = 'needle';" +
                                      std::string(kFindEverywhere), std::chrono::seconds(120));
  EXPECT_NE(control.at("found"), json::array()) << control;
}

// Each replaces something the transport could be tempted to use at call
// time, records whatever passes through, and then the page invokes greet.
struct Interception {
  // Labels the case in failure messages.
  const char* what;
  // Runs in the same function body as the call that follows, with the array `captured` in scope;
  // whatever it intercepts has to be pushed there to be checked.
  const char* install;
};

TEST_P(KeyOutOfReach, APageThatInterceptsTheTransportGetsNoKey) {
  const std::string& key = harness_->shell().invoke_key();
  const Interception cases[] = {
      {"fetch", R"js(
        const original = window.fetch;
        window.fetch = function (...args) {
          captured.push(args[0], args[1] && args[1].headers, args[1]);
          return original.apply(this, args);
        };)js"},
      {"Headers", R"js(
        const Original = window.Headers;
        window.Headers = function (init) { captured.push(init); return new Original(init); };
        const append = Original.prototype.append, set = Original.prototype.set;
        Original.prototype.append = function (...a) { captured.push(a); return append.apply(this, a); };
        Original.prototype.set = function (...a) { captured.push(a); return set.apply(this, a); };)js"},
      {"JSON.stringify", R"js(
        const stringify = JSON.stringify;
        JSON.stringify = function (...a) { const out = stringify.apply(this, a); captured.push(out); return out; };)js"},
      {"Object.prototype setters", R"js(
        for (const name of ['shell-invoke-key', 'Shell-Invoke-Key', 'headers', 'body', '__SHELL_INVOKE_KEY__']) {
          Object.defineProperty(Object.prototype, name, {
            set(v) { captured.push(v); Object.defineProperty(this, name, {value: v, writable: true, enumerable: true, configurable: true}); },
            configurable: true,
          });
        })js"},
      {"Object.create", R"js(
        const create = Object.create;
        Object.create = function (...a) {
          const made = create.apply(this, a);
          return new Proxy(made, {set(t, k, v) { captured.push(v); t[k] = v; return true; }});
        };)js"},
      {"Promise.prototype.then", R"js(
        const then = Promise.prototype.then;
        Promise.prototype.then = function (...a) { captured.push(...a.map(String)); return then.apply(this, a); };)js"},
      {"String.prototype methods", R"js(
        const valueOf = String.prototype.valueOf;
        for (const name of ['concat', 'substring', 'slice', 'toString', 'split', 'trim']) {
          const original = String.prototype[name];
          String.prototype[name] = function (...a) {
            captured.push(valueOf.call(this), ...a);
            return original.apply(this, a);
          };
        })js"},
      {"window.ipc", R"js(
        try { window.ipc.postMessage = (text) => captured.push(text); } catch (e) {}
        try { window.ipc = {postMessage: (text) => captured.push(text)}; } catch (e) {})js"},
      // The rest try to make the posted text unreadable just after the key,
      // so that the shell's complaint about it would quote the key back.
      {"String methods that return a backslash", R"js(
        const names = ['substring', 'slice', 'substr', 'concat'];
        const originals = names.map((name) => String.prototype[name]);
        for (const name of names) String.prototype[name] = () => '\\';
        restore = () => names.forEach((name, i) => { String.prototype[name] = originals[i]; });)js"},
      {"a getter of __SHELL_TO_IPC_KEY__ on Object.prototype", R"js(
        Object.defineProperty(Object.prototype, '__SHELL_TO_IPC_KEY__', {
          get() { return 'cmd' in this || 'customProtocolIpcBlocked' in this ? () => '\\' : undefined; },
          configurable: true,
        });
        restore = () => delete Object.prototype.__SHELL_TO_IPC_KEY__;)js"},
      {"a getter of toJSON on Object.prototype", R"js(
        Object.defineProperty(Object.prototype, 'toJSON', {
          get() { return 'cmd' in this || 'customProtocolIpcBlocked' in this ? () => '\\' : undefined; },
          configurable: true,
        });
        restore = () => delete Object.prototype.toJSON;)js"},
      {"Array.prototype and Reflect", R"js(
        const push = Array.prototype.push;
        Object.defineProperty(Array.prototype, 1, {get() { return '\\'; }, set(v) {}, configurable: true});
        const apply = Reflect.apply;
        Reflect.apply = (f, self, args) => { push.call(captured, self, args); return apply(f, self, args); };
        restore = () => { delete Array.prototype[1]; Reflect.apply = apply; };)js"},
  };
  for (const Interception& c : cases) {
    ASSERT_TRUE(replace_page(*harness_, url_, [&] { harness_->webview().reload(); })) << c.what;
    // Whatever the shell writes into the page's console is the page's to
    // read as well.
    const json result = harness_->eval(std::string(R"js(
      const captured = []; window.__captured = captured;
      let restore = () => {};
      for (const level of ['error', 'warn', 'log', 'info', 'debug']) {
        console[level] = (...args) => { captured.push(...args.map((arg) => String(arg))); };
      }
      addEventListener('error', (event) => captured.push(String(event.message)));
    )js") + c.install + R"js(
      let outcome;
      const call = window.__SHELL_INTERNALS__.invoke('greet', {name: 'x'});
      const unanswered = new Promise((resolve) => setTimeout(() => resolve('unanswered'), 5000));
      try { outcome = {ok: await Promise.race([call, unanswered])}; }
      catch (reason) { outcome = {err: reason}; }
      restore();
      const texts = [];
      const seen = new Set();
      const collect = (value, depth) => {
        if (depth > 6 || value === null || value === undefined) return;
        if (typeof value === 'string') { texts.push(value); return; }
        if (typeof value !== 'object' && typeof value !== 'function') { texts.push(String(value)); return; }
        if (seen.has(value)) return;
        seen.add(value);
        if (value instanceof window.Headers || (window.Headers.prototype && Object.getPrototypeOf(value) === window.Headers.prototype)) {
          try { for (const pair of value) texts.push(pair.join(':')); } catch (e) {}
        }
        try { for (const key of Reflect.ownKeys(value)) { texts.push(String(key)); collect(value[key], depth + 1); } } catch (e) {}
      };
      collect(captured, 0);
      return {outcome, texts};
    )js");
    ASSERT_TRUE(result.contains("outcome")) << c.what << ": " << result;
    EXPECT_EQ(result.at("outcome"), greet_outcome()) << c.what;
    for (const json& text : result.at("texts")) {
      EXPECT_EQ(text.get<std::string>().find(key), std::string::npos) << c.what << " captured the invoke key";
    }
  }
}

// Makes one window command and one greet call behind a wrapped window.fetch. Their outcomes are
// swallowed, since only the route they take matters and the remote page is refused anyway.
TEST_P(KeyOutOfReach, TheFetchTheTransportUsesWasTakenAtDocumentStart) {
  // A wrapper installed by the page never sees a call of the bridge.
  const json result = harness_->eval(R"js(
    const seen = [];
    const original = window.fetch;
    window.fetch = function (...args) { seen.push(String(args[0])); return original.apply(this, args); };
    try { await window.__SHELL_INTERNALS__.invoke('plugin:window|title', {}); } catch (e) {}
    try { await window.__SHELL_INTERNALS__.invoke('greet', {name: 'y'}); } catch (e) {}
    return seen;
  )js");
  // An evaluation that failed or timed out gives an object instead of an array, so it can't be
  // mistaken for an empty record.
  EXPECT_EQ(result, json::array());
}

INSTANTIATE_TEST_SUITE_P(Pages, KeyOutOfReach,
                         ::testing::Values(PageUnderTest{"LocalPage", false}, PageUnderTest{"RemotePage", true},
                                           PageUnderTest{"RemotePostingPage", true, true}),
                         [](const ::testing::TestParamInfo<PageUnderTest>& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace nuvri::testing
