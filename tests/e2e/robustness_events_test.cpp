// Streams into a page under load, in the real engine: a burst of events from
// another thread reaches a listener in the order it was emitted, and channel
// messages that arrive out of order (large ones are fetched, small ones come
// inline) are handed over in the order they were sent.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "shell/events/page_channel.h"
#include "shell/events/event_emitter.h"
#include "tests/e2e/bridge_fixture.h"
#include "web/events/channel_argument.h"
#include "web/bridge/command_args.h"

namespace nuvri::testing {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

json zero_to(int count) {
  json expected = json::array();
  for (int i = 0; i < count; ++i) expected.push_back(i);
  return expected;
}

TEST(RobustnessStreams, AThousandEventsInABurstReachTheListenerInOrder) {
  ShellHarness harness("shell://localhost/");
  ASSERT_TRUE(harness.wait_loaded("shell://localhost/"));
  ASSERT_EQ(harness.eval(R"js(
    window.got = [];
    await window.__SHELL__.event.listen('burst', (event) => window.got.push(event.payload));
    return true;
  )js"), true);

  std::thread([&harness] {
    for (int i = 0; i < 1000; ++i) emit_event(harness.shell(), "burst", i);
  }).join();
  ASSERT_TRUE(harness.pump_until([&] { return harness.eval("return window.got.length;") == 1000; }, 60s))
      << harness.eval("return window.got.length;");
  EXPECT_EQ(harness.eval("return window.got;"), zero_to(1000));
}

TEST(RobustnessStreams, ChannelMessagesArrivingOutOfOrderAreHandedOverInOrder) {
  constexpr int kMessages = 300;
  HarnessOptions options{
      .add_services =
          [](ShellBuilder& builder) {
            builder.add_service(std::make_unique<InlineService>("stream", [](const ServiceCall& call, Reply& reply) {
              if (call.command != "burst") return false;
              auto id = read_arg<ChannelId>(call.command, "channel", call.bridge_call.body);
              if (!id) {
                reply(BridgeReply::error(id.error()));
                return true;
              }
              Channel channel(call.shell, call.webview_label, *id, call.bridge_call.document);
              reply(BridgeReply::ok(true));
              // Every tenth message is too large to travel inline: the page
              // fetches it while the small ones after it are already there.
              std::thread([channel]() mutable {
                for (int i = 0; i < kMessages; ++i) {
                  json message = {{"i", i}};
                  if (i % 10 == 0) message["padding"] = std::string(kMaxInlineJsonBytes + 100, 'x');
                  channel.send(message);
                }
              }).detach();
              return true;
            }));
          },
      .adjust_context = [](AppContext& context) { admit_from_main(context, {"plugin:stream|burst"}); }};
  ShellHarness harness("shell://localhost/", options);
  ASSERT_TRUE(harness.wait_loaded("shell://localhost/"));
  ASSERT_EQ(harness.eval(R"js(
    window.got = [];
    const channel = new window.__SHELL__.core.Channel((message) => window.got.push(message.i));
    return await window.__SHELL_INTERNALS__.invoke('plugin:stream|burst', {channel});
  )js"), true);
  ASSERT_TRUE(harness.pump_until([&] { return harness.eval("return window.got.length;") == kMessages; }, 60s))
      << harness.eval("return window.got.length;");
  EXPECT_EQ(harness.eval("return window.got;"), zero_to(kMessages));
}

}  // namespace
}  // namespace nuvri::testing
