// Events between the shell and a local page: listen, emit and unlisten
// through the page API, targets, and events the shell emits itself.
#include <gtest/gtest.h>

#include <memory>

#include <thread>

#include "shell/events/event_emitter.h"
#include "shell/runtime/shell_state.h"
#include "tests/e2e/api_support.h"

namespace nuvri::testing {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

class PageEvents : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // "announce" emits {n} to the page as "announced", then answers n;
    // "answer_first" answers n, then emits it.
    HarnessOptions options;
    options.add_services = [](ShellBuilder& builder) {
      builder.add_service(std::make_unique<InlineService>("order_test", [](const ServiceCall& call, Reply& reply) {
        if (call.command != "announce" && call.command != "answer_first") return false;
        const json n = std::get<json>(call.bridge_call.body).at("n");
        if (call.command == "announce") emit_event(call.shell, "announced", json{{"n", n}});
        reply(BridgeReply::ok(n));
        if (call.command == "answer_first") emit_event(call.shell, "announced", json{{"n", n}});
        return true;
      }));
    };
    options.adjust_context = [](AppContext& context) {
      admit_from_main(context, {"plugin:order_test|announce", "plugin:order_test|answer_first"});
    };
    harness_ = std::make_unique<ShellHarness>("shell://localhost/", std::move(options));
    wait_for_local_page(*harness_);
  }
  static void TearDownTestSuite() {
    harness_.reset();
  }
  void SetUp() override {
    // Each case starts from a fresh page: no listener left from the last one.
    reload();
    eval(R"js(
      window.heard = [];
      window.flushes = 0;
      await window.__SHELL__.event.listen("test-flush", () => { window.flushes += 1; });
      return null;)js");
  }
  // Reloads the page and waits for the new document (the old one is marked,
  // so it cannot pass for the new one while the reload is still on its way).
  static void reload() {
    harness_->eval("window.oldDocument = true; location.reload(); return null;");
    ASSERT_TRUE(harness_->pump_until(
        [] { return eval("return document.readyState === 'complete' && !window.oldDocument;") == true; }));
  }
  static json eval(std::string_view body) { return harness_->eval(body); }
  // What the page's handlers pushed to window.heard, once every event emitted
  // so far has been delivered: deliveries to one page keep their order, so
  // when a flush event emitted last has arrived, all before it have too.
  static json heard() {
    const json before = eval("return window.flushes;");
    eval("await window.__SHELL__.event.emit('test-flush'); return null;");
    EXPECT_TRUE(harness_->pump_until([&] { return eval("return window.flushes;") != before; }, 5s));
    return eval("return window.heard;");
  }
  static inline std::unique_ptr<ShellHarness> harness_;
};

TEST_F(PageEvents, ListenEmitAndUnlisten) {
  EXPECT_EQ(eval(R"js(
    const { event } = window.__SHELL__;
    window.unlisten = await event.listen("greeting", (e) => window.heard.push(e));
    await event.emit("greeting", { text: "hello", n: [1, 2] });
    return null;)js"),
            nullptr);
  const json first = heard();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first.at(0).at("event"), "greeting");
  EXPECT_EQ(first.at(0).at("payload"), json({{"text", "hello"}, {"n", {1, 2}}}));
  EXPECT_TRUE(first.at(0).at("id").is_number_unsigned());
  EXPECT_TRUE(harness_->shell().page_listens("greeting", "main", EventTarget::any()));

  eval("await window.unlisten(); await window.__SHELL__.event.emit('greeting', 'again'); return null;");
  EXPECT_EQ(heard().size(), 1u);
  EXPECT_FALSE(harness_->shell().page_listens("greeting", "main", EventTarget::any()));
  // The record is gone from the page's registry too.
  EXPECT_EQ(eval("return Object.keys(window['__internal_unstable_listeners_object_id__'].greeting).length;"), 0);
}

TEST_F(PageEvents, OnceHearsOneEventOnly) {
  eval(R"js(
    const { event } = window.__SHELL__;
    await event.once("ping", (e) => window.heard.push(e.payload));
    await event.emit("ping", 1);
    await event.emit("ping", 2);
    return null;)js");
  EXPECT_EQ(heard(), json({1}));
  // The once listener unlistens in the shell as well, not just in the page.
  harness_->pump_until([] { return !harness_->shell().page_listens("ping", "main", EventTarget::any()); }, 2s);
  EXPECT_FALSE(harness_->shell().page_listens("ping", "main", EventTarget::any()));
}

// Which listeners an event reaches: a global emit reaches all; emitTo a
// label reaches the listeners of that label and those that take any target.
TEST_F(PageEvents, TargetsDecideWhichListenersHear) {
  eval(R"js(
    const { event } = window.__SHELL__;
    const record = (name) => (e) => window.heard.push(name + ":" + e.payload);
    await event.listen("t", record("any"));
    await event.listen("t", record("main"), { target: "main" });
    await event.listen("t", record("other"), { target: "other" });
    await event.listen("t", record("window-main"), { target: { kind: "Window", label: "main" } });
    return null;)js");
  struct Case {
    std::string_view emit;
    json expected;
  };
  const Case cases[] = {
      {"event.emit('t', 'all')", {"any:all", "main:all", "other:all", "window-main:all"}},
      {"event.emitTo('main', 't', 'label')", {"any:label", "main:label", "window-main:label"}},
      {"event.emitTo('other', 't', 'o')", {"any:o", "other:o"}},
      {"event.emitTo({ kind: 'Webview', label: 'main' }, 't', 'wv')", {"any:wv", "main:wv"}},
      {"event.emitTo({ kind: 'WebviewWindow', label: 'main' }, 't', 'ww')", {"any:ww", "main:ww", "window-main:ww"}},
      {"event.emitTo({ kind: 'App' }, 't', 'app')", {"any:app"}},
  };
  for (const Case& c : cases) {
    eval("window.heard = []; const { event } = window.__SHELL__; await " + std::string(c.emit) + "; return null;");
    json reached = heard();
    std::sort(reached.begin(), reached.end());
    EXPECT_EQ(reached, c.expected) << c.emit;
  }
  EXPECT_EQ(eval("try { await window.__SHELL__.event.emitTo({ kind: 'Nope' }, 't', 1); } catch (e) { return e; }"),
            "invalid args `target` for command `emit_to`: unknown event target kind \"Nope\"");
}

// The shell emits from any thread; the delivery still runs in the page.
TEST_F(PageEvents, EventsEmittedByTheShellReachThePage) {
  eval(R"js(
    await window.__SHELL__.event.listen("from-shell", (e) => window.heard.push(e.payload));
    return null;)js");
  std::thread emitter([shell = &harness_->shell()] {
    for (int i = 0; i < 3; ++i) emit_event(*shell, "from-shell", json{{"i", i}});
  });
  emitter.join();
  EXPECT_EQ(heard(), json({{{"i", 0}}, {{"i", 1}}, {{"i", 2}}}));
}

// A handler made of several listeners is all of them or none: when one of
// them is refused, those already listening are let go again.
TEST_F(PageEvents, ACombinedListenerThatFailsPartlyLeavesNoneBehind) {
  const json result = eval(R"js(
    const { window: win } = window.__SHELL__;
    const internals = window.__SHELL_INTERNALS__;
    const invoke = internals.invoke;
    internals.invoke = (cmd, args, options) =>
      cmd === "plugin:event|listen" && args.event === "shell://drag-drop"
        ? Promise.reject("refused for the test")
        : invoke(cmd, args, options);
    const refusals = [];
    await win.getCurrentWindow().onDragDropEvent(() => {}).catch((reason) => refusals.push(reason));
    internals.invoke = (cmd, args, options) =>
      cmd === "plugin:event|listen" && args.event === "shell://blur"
        ? Promise.reject("refused for the test")
        : invoke(cmd, args, options);
    await win.getCurrentWindow().onFocusChanged(() => {}).catch((reason) => refusals.push(reason));
    internals.invoke = invoke;
    return refusals;)js");
  EXPECT_EQ(result, json({"refused for the test", "refused for the test"}));
  for (const char* name : {"shell://drag-enter", "shell://drag-over", "shell://drag-leave", "shell://focus"}) {
    EXPECT_TRUE(harness_->pump_until(
        [&] { return !harness_->shell().page_listens(name, "main", EventTarget::any()); }, 5s))
        << name << " is still listened to";
  }
}

// The shell reports drags to the window's label; Window and Webview each
// turn the four events into one handler's {type, paths, position}.
TEST_F(PageEvents, DragEventsReachOnDragDropEventAsOneHandler) {
  eval(R"js(
    const { window: win, webview, dpi } = window.__SHELL__;
    const seen = (from) => (e) => window.heard.push({
      from, type: e.payload.type, paths: e.payload.paths ?? null,
      position: e.payload.position instanceof dpi.PhysicalPosition ? [e.payload.position.x, e.payload.position.y] : null,
    });
    await win.getCurrentWindow().onDragDropEvent(seen("window"));
    window.unlistenWebview = await webview.getCurrentWebview().onDragDropEvent(seen("webview"));
    return null;)js");
  const EventTarget main = EventTarget::window("main");
  const json paths = {"/tmp/a.png", "/tmp/b c.txt"};
  emit_event(harness_->shell(), "shell://drag-enter", {{"paths", paths}, {"position", {{"x", 10}, {"y", 20}}}}, main);
  emit_event(harness_->shell(), "shell://drag-over", {{"position", {{"x", 11}, {"y", 21}}}}, main);
  emit_event(harness_->shell(), "shell://drag-drop", {{"paths", paths}, {"position", {{"x", 12}, {"y", 22}}}}, main);
  emit_event(harness_->shell(), "shell://drag-leave", nullptr, main);
  const json heard_now = heard();
  ASSERT_EQ(heard_now.size(), 8u) << heard_now.dump();
  const auto of = [&](std::string_view from) {
    json mine = json::array();
    for (const json& e : heard_now) {
      if (e.at("from") == from) mine.push_back({e.at("type"), e.at("paths"), e.at("position")});
    }
    return mine;
  };
  const json each = {{"enter", paths, {10, 20}}, {"over", nullptr, {11, 21}}, {"drop", paths, {12, 22}},
                     {"leave", nullptr, nullptr}};
  EXPECT_EQ(of("window"), each);
  EXPECT_EQ(of("webview"), each);

  // Unlistening ends all four for that handler only.
  eval("await window.unlistenWebview(); window.heard = []; return null;");
  emit_event(harness_->shell(), "shell://drag-leave", nullptr, main);
  const json after = heard();
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after.at(0).at("from"), "window");
}

// A command's events reach the page before its reply does, over either
// transport: a page may act on the reply expecting what was emitted first.
TEST_F(PageEvents, EventsEmittedByACommandArriveBeforeItsReply) {
  const std::string calls = R"js(
    const { core, event } = window.__SHELL__;
    const seen = [];
    await event.listen("announced", (e) => seen.push(e.payload.n));
    const order = [];
    for (let n = 0; n < 20; n++) {
      const answer = await core.invoke("plugin:order_test|announce", { n });
      order.push(seen.includes(answer));
    }
    return order.every((heardFirst) => heardFirst);)js";
  EXPECT_EQ(eval(calls), true) << "over the scheme";

  // The same page falls back to message posting once the scheme fails: the
  // first call is refused by the page's policy, and only that one.
  eval(std::string(kBlockSchemeCallsJs) + "return null;");
  EXPECT_EQ(eval(calls), true) << "over message posting";
  EXPECT_EQ(eval("return window.blockedSchemeCalls;"), 1) << "the calls went over message posting";
}

// A posted call's reply settles it as soon as it reaches the page: an event
// the command emitted after answering is heard after the caller resumes.
TEST_F(PageEvents, AnEventEmittedAfterAPostedReplyDoesNotOvertakeIt) {
  eval(std::string(kBlockSchemeCallsJs) + "return null;");
  EXPECT_EQ(eval(R"js(
    const { core, event } = window.__SHELL__;
    const seen = [];
    await event.listen("announced", (e) => seen.push(e.payload.n));
    const early = [];
    for (let n = 0; n < 20; n++) {
      const answer = await core.invoke("plugin:order_test|answer_first", { n });
      if (seen.includes(answer)) early.push(n);
    }
    return early;)js"),
            json::array());
  EXPECT_EQ(eval("return window.blockedSchemeCalls;"), 1) << "the calls went over message posting";
}

TEST_F(PageEvents, ResizingTheWindowEmitsResize) {
  eval(R"js(
    const { event } = window.__SHELL__;
    await event.listen(event.ShellEvent.WINDOW_RESIZED, (e) => window.heard.push(e));
    return null;)js");
  platform::Window& window = harness_->window();
  const platform::PhysicalSize before = window.inner_size();
  window.toggle_maximize();
  ASSERT_TRUE(harness_->pump_until([&] { return eval("return window.heard.length;") >= 1; }, 10s));
  ASSERT_TRUE(harness_->pump_until([&] { return window.inner_size() != before; }, 10s));
  // The size may pass through others on the way; the last event tells the
  // size the window ends at.
  const auto size_now = [&] { return json({{"width", window.inner_size().width}, {"height", window.inner_size().height}}); };
  json last;
  EXPECT_TRUE(harness_->pump_until(
      [&] {
        last = eval("return window.heard.at(-1);");
        return last["payload"] == size_now();
      },
      10s))
      << last.dump();
  EXPECT_EQ(last["event"], "shell://resize");
  EXPECT_NE(last["payload"], json({{"width", before.width}, {"height", before.height}}));
  window.toggle_maximize();
  harness_->pump_until([&] { return window.inner_size() == before; }, 5s);
}

// A second window: every listener hears that it was created and, as it
// listens to any target, that it was destroyed.
TEST_F(PageEvents, WindowsAnnounceTheirCreationAndDestruction) {
  eval(R"js(
    const { event } = window.__SHELL__;
    for (const name of ["window-created", "webview-created", "created", "destroyed"]) {
      await event.listen("shell://" + name, (e) => window.heard.push([e.event, e.payload]));
    }
    return null;)js");
  WindowSettings second = harness_->shell().context().settings.application.windows.at(0);
  second.label = "second";
  second.url = EmbeddedPagePath{"/index.html"};
  ASSERT_TRUE(harness_->app().create_window(second));
  const json created{{"label", "second"}};
  EXPECT_EQ(heard(), json::array({json::array({"shell://window-created", created}),
                                  json::array({"shell://webview-created", created}),
                                  json::array({"shell://created", created})}));

  platform::Window* window = harness_->shell().windows().find("second");
  ASSERT_NE(window, nullptr);
  window->destroy();
  ASSERT_TRUE(harness_->pump_until([] { return harness_->shell().windows().find("second") == nullptr; }));
  const json after = heard();
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after.back(), json::array({"shell://destroyed", nullptr}));
}

TEST_F(PageEvents, ANewDocumentHoldsNoListenersOfTheOldOne) {
  eval(R"js(
    await window.__SHELL__.event.listen("shell://close-requested", () => {});
    return null;)js");
  EXPECT_TRUE(harness_->shell().page_listens("shell://close-requested", "main", EventTarget::any()));
  reload();
  EXPECT_FALSE(harness_->shell().page_listens("shell://close-requested", "main", EventTarget::any()));
}

}  // namespace
}  // namespace nuvri::testing
