/*
 * Checks how text posted by page script becomes a typed message, and which URL counts as its
 * sender. The sender comes from what the engine reports about the frame, never from the text.
 * Anything that is not a well-formed message from the main frame reads as monostate.
 */
#include "platform/common/posted_messages.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace nuvri::platform {
namespace {

// Port 0 stands for an origin without an explicit port.
SendingFrame main_frame(std::string url, std::string protocol, std::string host, int port = 0) {
  return {.main_frame = true,
          .url = std::move(url),
          .origin_protocol = std::move(protocol),
          .origin_host = std::move(host),
          .origin_port = port};
}

TEST(PostedMessages, TheSenderIsJudgedByTheFrameTheEngineReports) {
  struct Case {
    const char* name;
    SendingFrame frame;
    std::string judged;
  };
  // When the URL agrees with the reported origin it is kept whole, with path and query. Otherwise
  // the sender is built from the origin alone, and an empty origin gives an empty sender even if
  // the URL looks local. The IPv6 host is reported without brackets and must still match the URL
  // that has them.
  const std::vector<Case> cases{
      {"local page", main_frame("shell://localhost/index.html", "shell", "localhost"), "shell://localhost/index.html"},
      {"remote page", main_frame("https://service.example/login?x=1", "https", "service.example"),
       "https://service.example/login?x=1"},
      {"explicit port", main_frame("http://127.0.0.1:47632/p", "http", "127.0.0.1", 47632), "http://127.0.0.1:47632/p"},
      // The frame's URL says local while its document's origin is remote (a
      // navigation toward the local page under way): the origin wins.
      {"URL ahead of the document", main_frame("shell://localhost/", "https", "evil.example"), "https://evil.example/"},
      {"inherited origin", main_frame("about:blank", "shell", "localhost"), "shell://localhost/"},
      {"opaque origin", main_frame("shell://localhost/", "", ""), ""},
      {"IPv6 host", main_frame("http://[::1]:8080/a", "http", "::1", 8080), "http://[::1]:8080/a"},
      {"not a URL", main_frame("", "https", "service.example"), "https://service.example/"},
  };
  for (const Case& c : cases) EXPECT_EQ(sender_url(c.frame), c.judged) << c.name;
}

TEST(PostedMessages, AnnouncementsAndPostsAreReadAndEverythingElseDropped) {
  const SendingFrame remote = main_frame("https://service.example/login", "https", "service.example");
  EXPECT_EQ(read_script_message(remote, "d8734"),
            ScriptMessage(DocumentAnnounced{{8734, "https://service.example/login"}}));
  // The number is the largest that fits in 64 bits. The text is split at the first colon only, so
  // the one inside the JSON stays in the message.
  EXPECT_EQ(read_script_message(remote, "m18446744073709551615:{\"cmd\":\"x:y\"}"),
            ScriptMessage(MessagePosted{{18446744073709551615u, "https://service.example/login"}, "{\"cmd\":\"x:y\"}"}));
  EXPECT_EQ(read_script_message(remote, "m5:"), ScriptMessage(MessagePosted{{5, "https://service.example/login"}, ""}));
  // The text after the colon keeps its leading "v", the form that read_script_result takes.
  EXPECT_EQ(read_script_message(remote, "r77:v[1]"), ScriptMessage(CallSettled{77, "v[1]"}));

  SendingFrame inner = remote;
  inner.main_frame = false;
  EXPECT_TRUE(std::holds_alternative<std::monostate>(read_script_message(inner, "m5:hello"))) << "a frame in the page";
  // Numbers must be plain decimal from 1 up: no sign, blank, leading zero or trailing letter, and
  // 18446744073709551616 is one too large. "m5" lacks its colon, unlike the valid empty message
  // "m5:".
  for (const std::optional<std::string_view> body : std::initializer_list<std::optional<std::string_view>>{
           std::nullopt, "", "d", "d0", "d012", "d-1", "d+1", "d 1", "d1x", "d18446744073709551616", "m5", "m:text",
           "mx:text", "r0:v1", "r5", "x5:text", "hello"}) {
    EXPECT_TRUE(std::holds_alternative<std::monostate>(read_script_message(remote, body)))
        << (body ? std::string(*body) : "(not text)");
  }
}

}  // namespace
}  // namespace nuvri::platform
