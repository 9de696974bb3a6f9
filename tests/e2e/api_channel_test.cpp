// Channels from a command of this test's own to a local page: the size
// thresholds between inline and fetched messages, ordering, the end marker,
// the data store's one fetch per id, and the channel argument's errors.
#include <gtest/gtest.h>

#include <memory>

#include "shell/events/page_channel.h"
#include "shell/runtime/shell_state.h"
#include "tests/e2e/api_support.h"
#include "web/bridge/command_args.h"

namespace nuvri::testing {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// "plugin:channel_test|stream" {onMessage, messages: [{json: n} | {raw: n}]}
// sends each message through the shell's Channel, then the end marker.
// "plugin:channel_test|steps" {onMessage, steps: [{index, text} | {end}]}
// evaluates the delivery scripts as given, indexes and all, to play messages
// out of order.
bool channel_test_command(const ServiceCall& call, Reply& reply) {
  auto channel_id = read_arg<ChannelId>(call.command, "onMessage", call.bridge_call.body);
  if (!channel_id) {
    reply(BridgeReply::error(channel_id.error()));
    return true;
  }
  const json& body = std::get<json>(call.bridge_call.body);
  if (call.command == "stream") {
    Channel channel(call.shell, call.webview_label, *channel_id, call.bridge_call.document);
    for (const json& message : body.at("messages")) {
      if (message.contains("json")) {
        // A JSON string whose text, quotes included, is exactly n bytes.
        const std::size_t size = message.at("json").get<std::size_t>();
        channel.send_json_text("\"" + std::string(size - 2, 'j') + "\"");
      } else {
        RawBytes bytes(message.at("raw").get<std::size_t>());
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i % 251);
        channel.send_bytes(std::move(bytes));
      }
    }
    channel.end();
  } else if (call.command == "steps") {
    platform::WebView& webview = call.shell.windows().find(call.webview_label)->webview();
    for (const json& step : body.at("steps")) {
      webview.evaluate(step.contains("end")
                           ? channel_end_script(*channel_id, step.at("end").get<std::uint32_t>())
                           : channel_json_script(*channel_id, step.at("index").get<std::uint32_t>(),
                                                 dump_json(step.at("text"))));
    }
  } else {
    return false;
  }
  reply(BridgeReply::ok(nullptr));
  return true;
}

// The shell with the test's channel service, callable from every window.
HarnessOptions channel_test_options() {
  HarnessOptions options;
  options.add_services = [](ShellBuilder& builder) {
    builder.add_service(std::make_unique<InlineService>("channel_test", channel_test_command));
  };
  options.adjust_context = [](AppContext& context) {
    admit_from_windows(context, {"plugin:channel_test|stream", "plugin:channel_test|steps"}, "*");
  };
  return options;
}

class Channels : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    harness_ = std::make_unique<ShellHarness>("shell://localhost/", channel_test_options());
    wait_for_local_page(*harness_);
    // Every fetch the page makes for channel data, by the data id it asks for.
    harness_->eval(R"js(
      window.fetchedIds = [];
      const internals = window.__SHELL_INTERNALS__;
      const invoke = internals.invoke;
      internals.invoke = (cmd, payload, options) => {
        if (cmd === "plugin:__SHELL_CHANNEL__|fetch") window.fetchedIds.push(options.headers["Shell-Channel-Id"]);
        return invoke(cmd, payload, options);
      };
      return null;)js");
  }
  static void TearDownTestSuite() {
    harness_.reset();
  }
  static json eval(std::string_view body) { return harness_->eval(body); }
  static inline std::unique_ptr<ShellHarness> harness_;
};


TEST_F(Channels, SmallMessagesAreInlineAndLargerOnesFetched) {
  const json result = eval(R"js(
    const { core } = window.__SHELL__;
    window.fetchedIds = [];
    const received = [];
    const sum = (bytes) => bytes.reduce((total, b, i) => total + b * ((i % 7) + 1), 0);
    const done = new Promise((resolve) => {
      const channel = new core.Channel((message) => {
        received.push(message instanceof ArrayBuffer
          ? { raw: message.byteLength, sum: sum(new Uint8Array(message)) }
          : { json: message.length + 2 });
        if (received.length === 4) setTimeout(() => resolve(channel.id), 50);
      });
      window.channel = channel;
      core.invoke("plugin:channel_test|stream", {
        onMessage: channel,
        messages: [{ json: 8191 }, { json: 8192 }, { raw: 1023 }, { raw: 1024 }],
      });
    });
    const id = await done;
    const expectedSum = (n) => sum(Array.from({ length: n }, (_, i) => i % 251));
    return {
      received,
      sums: [expectedSum(1023), expectedSum(1024)],
      fetches: window.fetchedIds.length,
      callbackGone: !window.__SHELL_INTERNALS__.callbacks.has(id),
    };)js");
  EXPECT_EQ(result.at("received"), json({{{"json", 8191}},
                                         {{"json", 8192}},
                                         {{"raw", 1023}, {"sum", result.at("sums").at(0)}},
                                         {{"raw", 1024}, {"sum", result.at("sums").at(1)}}}));
  // 8192 bytes of JSON and 1024 raw bytes are fetched, the others inline.
  EXPECT_EQ(result.at("fetches"), 2);
  EXPECT_EQ(result.at("callbackGone"), true);

  // Each stored message can be fetched once.
  EXPECT_EQ(eval(R"js(
    const fetch = (headers) => window.__SHELL_INTERNALS__.invoke("plugin:__SHELL_CHANNEL__|fetch", null, { headers })
      .then(() => "resolved", (error) => error);
    return [await fetch({ "Shell-Channel-Id": window.fetchedIds[0] }), await fetch({})];)js"),
            json({"data not found", "missing channel id header"}));
}

TEST_F(Channels, MessagesReachTheHandlerInOrderAndTheEndWaitsForTheLast) {
  eval(R"js(
    const { core } = window.__SHELL__;
    window.received = [];
    window.channel = new core.Channel((message) => window.received.push(message));
    return null;)js");
  const auto state = [] {
    return eval("return { received: window.received, "
                "open: window.__SHELL_INTERNALS__.callbacks.has(window.channel.id) };");
  };
  // Message 1, then the end marker (after message 2), then message 0.
  eval(R"js(
    await window.__SHELL__.core.invoke("plugin:channel_test|steps", {
      onMessage: window.channel,
      steps: [{ index: 1, text: "b" }, { end: 3 }, { index: 0, text: "a" }],
    });
    return null;)js");
  // Message 0 was sent after the end marker, so once it is in, the marker
  // has been seen: the channel waits for message 2.
  ASSERT_TRUE(harness_->pump_until([&] { return state()["received"].size() == 2; }, 20s));
  EXPECT_EQ(state(), json({{"received", {"a", "b"}}, {"open", true}}));

  eval(R"js(
    await window.__SHELL__.core.invoke("plugin:channel_test|steps", {
      onMessage: window.channel, steps: [{ index: 2, text: "c" }],
    });
    return null;)js");
  ASSERT_TRUE(harness_->pump_until([&] { return state()["received"].size() == 3; }, 20s));
  EXPECT_EQ(state(), json({{"received", {"a", "b", "c"}}, {"open", false}}));
}

TEST_F(Channels, ABadChannelArgumentIsRefused) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"'not a channel'", "invalid channel string"},
      {"42", "invalid channel string"},
      {"'__CHANNEL__:'", "invalid channel ID"},
      {"'__CHANNEL__:12x'", "invalid channel ID"},
      {"'__CHANNEL__:-1'", "invalid channel ID"},
      {"'__CHANNEL__:4294967296'", "invalid channel ID"},
  };
  for (const auto& [argument, reason] : cases) {
    EXPECT_EQ(eval("try { await window.__SHELL__.core.invoke('plugin:channel_test|stream', { onMessage: " +
                   std::string(argument) + ", messages: [] }); return 'resolved'; } catch (error) { return error; }"),
              "invalid args `onMessage` for command `stream`: " + std::string(reason))
        << argument;
  }
}

// Makes the page keep back its fetches of channel data, so the data stays in
// the store, and sends one message large enough to be stored. Returns the
// data id the page would have fetched.
std::string store_one_message(ShellHarness& harness, std::string_view window_label) {
  return harness.eval_in(window_label, R"js(
    const internals = window.__SHELL_INTERNALS__;
    window.realInvoke ??= internals.invoke;
    let held;
    const stored = new Promise((resolve) => { held = resolve; });
    internals.invoke = (cmd, payload, options) => {
      if (cmd !== "plugin:__SHELL_CHANNEL__|fetch") return window.realInvoke(cmd, payload, options);
      held(options.headers["Shell-Channel-Id"]);
      return new Promise(() => {});
    };
    const channel = new window.__SHELL__.core.Channel(() => {});
    await window.realInvoke("plugin:channel_test|stream", { onMessage: channel, messages: [{ json: 8192 }] });
    return await stored;)js").get<std::string>();
}

// A fetch of the data id as the shell's own fetch script makes it, past a
// page's keeping back.
std::string fetch_script(const std::string& data_id) {
  return "return await (window.realInvoke ?? window.__SHELL_INTERNALS__.invoke)('plugin:__SHELL_CHANNEL__|fetch', null, "
         "{ headers: { 'Shell-Channel-Id': " + js_string(data_id) + " } })"
         ".then((text) => 'fetched ' + text.length, (error) => error);";
}

// Data waiting to be fetched belongs to the page it was sent to: a page in
// another window neither reads nor takes it, and it goes when its page goes,
// by a new document or with the window.
TEST(ChannelData, StaysWithThePageItWasSentTo) {
  ShellHarness harness("shell://localhost/", channel_test_options());
  wait_for_local_page(harness);
  WindowSettings other = harness.shell().context().settings.application.windows.at(0);
  other.label = "other";
  other.url = EmbeddedPagePath{"/index.html"};
  ASSERT_TRUE(harness.app().create_window(other));
  ASSERT_TRUE(harness.pump_until([&] {
    return harness.eval_in("other", "return document.readyState === 'complete' && !!window.__SHELL__;", 2s) == true;
  }));

  const std::string main_data = store_one_message(harness, "main");
  EXPECT_EQ(harness.eval_in("other", fetch_script(main_data)), "data not found");
  EXPECT_EQ(harness.eval(fetch_script(main_data)), "fetched 8190");

  const std::string replaced_data = store_one_message(harness, "main");
  harness.eval("window.oldDocument = true; location.reload(); return null;");
  ASSERT_TRUE(harness.pump_until([&] {
    return harness.eval("return document.readyState === 'complete' && !window.oldDocument;", 2s) == true;
  }));
  EXPECT_EQ(harness.eval(fetch_script(replaced_data)), "data not found");

  const std::string closed_data = store_one_message(harness, "other");
  harness.shell().windows().find("other")->destroy();
  ASSERT_TRUE(harness.pump_until([&] { return harness.shell().windows().find("other") == nullptr; }));
  EXPECT_FALSE(harness.shell().channel_data().take(static_cast<std::uint32_t>(std::stoul(closed_data)), "other"));
}

}  // namespace
}  // namespace nuvri::testing
