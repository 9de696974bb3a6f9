// What the shell pushes into pages (events, channel messages) and in which
// order, relative to each other and to the reply of the call that pushed it.
#include <gtest/gtest.h>

#include "shell/events/event_emitter.h"
#include "shell/events/page_channel.h"
#include "tests/support/reply_script.h"
#include "tests/unit/shell/support/fake_shell.h"
#include "web/bridge/ipc_message_endpoint.h"
#include "web/events/channel_argument.h"
#include "web/events/channel_store.h"

namespace nuvri::testing {
namespace {

using nlohmann::json;

constexpr ChannelId kChannel{7};

// "plugin:stream|send" emits "tick", sends one JSON message of each size in
// `sizes` on the channel in `channel`, ends it, and answers "sent".
std::unique_ptr<Service> make_stream_service() {
  return std::make_unique<InlineService>("stream", [](const ServiceCall& call, Reply& reply) {
    if (call.command != "send") return false;
    const json& args = std::get<json>(call.bridge_call.body);
    emit_event(call.shell, "tick", 1);
    Channel channel(call.shell, call.webview_label, *parse_channel_id(args.at("channel").get<std::string>()),
                    call.bridge_call.document);
    for (const std::size_t size : args.at("sizes").get<std::vector<std::size_t>>()) {
      // A JSON string of `size` bytes, quotes included.
      channel.send_json_text("\"" + std::string(size - 2, 'x') + "\"");
    }
    channel.end();
    reply(BridgeReply::ok("sent"));
    return true;
  });
}

// The service has to be both registered and admitted. Without the access rule the call would be
// refused before it reached the service.
FakeShellOptions stream_options() {
  return {.add_services = [](ShellBuilder& builder) { builder.add_service(make_stream_service()); },
          .adjust_context = [](AppContext& context) { admit_from_windows(context, {"plugin:stream|send"}, "*"); }};
}

// Writes the channel the way a page passes it, as the prefix followed by the id, here 7.
json send_args(std::vector<std::size_t> sizes) {
  return {{"channel", std::string(kChannelPrefix) + std::to_string(kChannel.callback)}, {"sizes", sizes}};
}

// Must build the same text as the service does, because the tests search for whole scripts that
// contain it.
std::string json_message(std::size_t size) { return "\"" + std::string(size - 2, 'x') + "\""; }

TEST(ShellPageScripts, WhatACommandPushesReachesThePageBeforeItsReply) {
  FakeShell shell(stream_options());
  shell.window().fake_webview().commit_navigation(std::string(kLocalPage));
  // Comes after the navigation because the listener is recorded for the document the web view
  // holds at that moment.
  shell.listen_in_window("main", "tick");
  // Sent over the message transport, where the reply is itself a script. Event, messages and reply
  // thus land in one log and their positions can be compared.
  ASSERT_TRUE(shell.post_call("main", "plugin:stream|send", send_args({10, 20})));
  shell.settle();

  const std::string scripts = shell.page_scripts();
  const auto event = scripts.find("\"tick\"");
  const auto first = scripts.find(channel_json_script(kChannel, 0, json_message(10)));
  const auto second = scripts.find(channel_json_script(kChannel, 1, json_message(20)));
  // The end takes the next index after the messages: two messages use 0 and 1, so the end is 2.
  const auto end = scripts.find(channel_end_script(kChannel, 2));
  // 11 and 12 are the callback and error ids post_call sends by default.
  const auto reply = scripts.find(ipc_message_reply_script(11, 12, BridgeReply::ok("sent")));
  ASSERT_NE(event, std::string::npos) << scripts;
  ASSERT_NE(first, std::string::npos) << scripts;
  ASSERT_NE(second, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  ASSERT_NE(reply, std::string::npos);
  EXPECT_LT(event, first);
  EXPECT_LT(first, second);
  EXPECT_LT(second, end);
  EXPECT_LT(end, reply);
}

// A scheme call belongs to the web view's document only when its Origin is
// that document's: a call from elsewhere (a document gone, or one the view
// never reported) is answered, but what it pushes reaches no page, least of
// all the remote one the view shows.
TEST(ShellPageScripts, ASchemeCallPushesOnlyIntoTheDocumentOfItsOrigin) {
  struct Case {
    std::string_view what;
    std::string page;
    bool pushed;
  };
  const Case cases[] = {
      {"the view shows the local page", std::string(kLocalPage), true},
      {"the view shows a remote page", std::string(kRemoteOrigin) + "/login", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeShell shell(stream_options());
    shell.window().fake_webview().commit_navigation(c.page);
    const std::size_t before = shell.window().fake_webview().evaluated().size();
    const auto sent = shell.invoke("plugin:stream|send", send_args({10}), kLocalOrigin);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->kind, "ok");
    EXPECT_EQ(sent->value, "sent");
    const std::string scripts = shell.page_scripts();
    EXPECT_EQ(scripts.find(channel_json_script(kChannel, 0, json_message(10))) != std::string::npos, c.pushed)
        << scripts;
    if (!c.pushed) {
      EXPECT_EQ(shell.window().fake_webview().evaluated().size(), before) << scripts;
    }
  }
}

TEST(ShellPageScripts, AnEventReachesOnlyThePagesThatListen) {
  FakeShell shell;
  shell.open_window("other");
  shell.listen_in_window("other", "tick");
  // Counted before the event, so scripts that main has already run do not matter; only a new one
  // would change the number.
  const std::size_t main_before = shell.window("main").fake_webview().evaluated().size();
  emit_event(shell.state(), "tick", json{{"n", 1}});
  shell.settle();
  EXPECT_EQ(shell.window("main").fake_webview().evaluated().size(), main_before);
  EXPECT_NE(shell.page_scripts("other").find("\"tick\""), std::string::npos);
}

// The data id of the message `index` of kChannel, from the script that
// tells the page to fetch it.
std::optional<std::uint32_t> fetched_id(const std::string& scripts, std::uint32_t index) {
  // The shell picks the data id, so the small ids are tried in turn until one yields a script that
  // was really evaluated. No match means the message was not announced for fetching.
  for (std::uint32_t id = 0; id < 16; ++id) {
    if (scripts.find(channel_fetch_script(kChannel, index, id)) != std::string::npos) return id;
  }
  return std::nullopt;
}

TEST(ShellPageScripts, ChannelMessagesAboveTheThresholdWaitToBeFetchedOnce) {
  FakeShell shell(stream_options());
  shell.show_local_page();
  // The limit is inclusive: a message of exactly this many bytes is inlined, and one byte more
  // makes it a fetch.
  const std::size_t at = kMaxInlineJsonBytes;
  const auto sent = shell.invoke("plugin:stream|send", send_args({at, at + 1}));
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->value, "sent");

  const std::string scripts = shell.page_scripts();
  EXPECT_NE(scripts.find(channel_json_script(kChannel, 0, json_message(at))), std::string::npos)
      << "a message at the threshold travels in the script";
  const auto id = fetched_id(scripts, 1);
  ASSERT_TRUE(id) << "a message above it is fetched";

  // The fetch is answered even with a remote origin, from which ordinary commands are refused by
  // the access table.
  HttpRequest fetch = shell.invoke_request(kChannelFetchCommand, json::object(), kRemoteOrigin);
  fetch.headers.push_back({std::string(kShellChannelIdHeader), std::to_string(*id)});
  // The request is passed as a copy so that the identical one can be sent again below.
  const auto first = shell.send("main", fetch);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->kind, "ok");
  // The message was at + 1 bytes with its quotes, which leaves at - 1 x's once the JSON is parsed.
  EXPECT_EQ(first->value, json(std::string(at - 1, 'x')));
  const auto again = shell.send("main", fetch);
  ASSERT_TRUE(again);
  // The first fetch used the data up, so the same id finds nothing now.
  EXPECT_EQ(again->value, "data not found");
}

TEST(ShellPageScripts, ChannelDataGoesWithTheDocumentItWasFor) {
  FakeShell shell(stream_options());
  shell.show_local_page();
  ASSERT_TRUE(shell.invoke("plugin:stream|send", send_args({kMaxInlineJsonBytes + 1})));
  const auto id = fetched_id(shell.page_scripts(), 0);
  ASSERT_TRUE(id);
  // The data is still unfetched here, so the reload is what makes it unavailable.
  shell.window().fake_webview().reload();

  HttpRequest fetch = shell.invoke_request(kChannelFetchCommand, json::object());
  fetch.headers.push_back({std::string(kShellChannelIdHeader), std::to_string(*id)});
  const auto outcome = shell.send("main", fetch);
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->value, "data not found");
}

}  // namespace
}  // namespace nuvri::testing
