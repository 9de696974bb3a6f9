#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "access/locality.h"
#include "tests/support/reply_script.h"
#include "web/bridge/ipc_message_endpoint.h"

namespace nuvri {
namespace {

constexpr std::string_view kPageUrl = "shell://localhost/index.html";
const PageDocument kSender{7, std::string(kPageUrl)};

// A complete valid message; tests drop or replace single keys to get their cases.
nlohmann::json message() {
  return {{"cmd", "plugin:window|title"},
          {"callback", 11},
          {"error", 12},
          {"payload", {{"label", "main"}}},
          {"options", {{"headers", {{"X-A", "1"}}}, {"customProtocolIpcBlocked", true}}},
          {"__SHELL_INVOKE_KEY__", "the-key"}};
}

TEST(IpcMessageEndpoint, BuildsTheCallFromAPostedMessage) {
  const auto call = read_ipc_message(message().dump(), kSender);
  ASSERT_TRUE(call.has_value()) << call.error().message;
  EXPECT_EQ(call->command, "plugin:window|title");
  EXPECT_EQ(call->callback_id, 11u);
  EXPECT_EQ(call->error_id, 12u);
  EXPECT_EQ(call->invoke_key, "the-key");
  // The origin comes from the sending document, as the message itself has no field for it.
  EXPECT_EQ(call->origin.text(), kPageUrl);
  EXPECT_EQ(call->document, kSender) << "the reply goes to the document that posted";
  EXPECT_EQ(std::get<nlohmann::json>(call->body), nlohmann::json({{"label", "main"}}));
  ASSERT_EQ(call->headers.size(), 1u);
  // Sent as X-A and looked up as x-a: header names ignore case.
  EXPECT_EQ(find_header(call->headers, "x-a"), "1");
}

TEST(IpcMessageEndpoint, AcceptsEveryFormOfOptionalParts) {
  using nlohmann::json;
  struct Case {
    std::string_view name;
    std::optional<json> options;  // nullopt: the key is absent
    std::optional<json> payload;
    HttpHeaders headers;
    json body;
  };
  // An absent payload and a null one both become a null body. Headers may be an object or a list
  // of pairs, and the number 3 is turned into the text "3".
  const Case cases[] = {
      {"nothing optional", std::nullopt, std::nullopt, {}, nullptr},
      {"null options", json(nullptr), json::object(), {}, json::object()},
      {"options without headers", json{{"customProtocolIpcBlocked", false}}, json(nullptr), {}, nullptr},
      {"null headers", json{{"headers", nullptr}}, json{1, 2}, {}, json{1, 2}},
      {"header object", json{{"headers", {{"Shell-Channel-Id", "3"}, {"X-B", "b"}}}}, json::object(),
       {{"Shell-Channel-Id", "3"}, {"X-B", "b"}}, json::object()},
      {"header pairs with a number", json::parse(R"({"headers":[["Shell-Channel-Id",3],["X-B","b"]]})"),
       json::object(), {{"Shell-Channel-Id", "3"}, {"X-B", "b"}}, json::object()},
  };
  for (const auto& c : cases) {
    auto posted = message();
    // Cleared first, so a case with nullopt really tests an absent key and not the default
    // message's value.
    posted.erase("options");
    posted.erase("payload");
    if (c.options) posted["options"] = *c.options;
    if (c.payload) posted["payload"] = *c.payload;
    const auto call = read_ipc_message(posted.dump(), kSender);
    ASSERT_TRUE(call.has_value()) << c.name << ": " << call.error().message;
    ASSERT_EQ(call->headers.size(), c.headers.size()) << c.name;
    for (const auto& header : c.headers) EXPECT_EQ(find_header(call->headers, header.name), header.value) << c.name;
    EXPECT_EQ(std::get<json>(call->body), c.body) << c.name;
  }
}

TEST(IpcMessageEndpoint, AnswersAnUnreadableMessageWithAConsoleError) {
  struct Case {
    std::string text;
    std::string_view message_start;
  };
  // Gives the valid message without one key, so the error can only come from that key.
  const auto without = [](std::string_view key) {
    auto posted = message();
    posted.erase(std::string(key));
    return posted.dump();
  };
  const auto with = [](std::string_view key, nlohmann::json value) {
    auto posted = message();
    posted[std::string(key)] = std::move(value);
    return posted.dump();
  };
  // The cases cover parsing, the outer type, a field's presence, its type and its range, then the
  // headers. A callback of "11" is refused and not converted; 4294967296 is one above the u32
  // range.
  const Case cases[] = {
      {"{\"cmd\": 'greet'}", "[json.exception.parse_error.101]"},
      {"", "[json.exception.parse_error.101]"},
      {"[1]", "invalid type: sequence, expected an ipc message object"},
      {without("cmd"), "missing field `cmd`"},
      {with("cmd", 5), "invalid type: integer `5`, expected a borrowed string at field `cmd`"},
      {with("callback", "11"), "invalid type: string \"11\", expected u32 at field `callback`"},
      {with("callback", -1), "invalid value: integer `-1`, expected u32 at field `callback`"},
      {with("error", 4294967296), "invalid value: integer `4294967296`, expected u32 at field `error`"},
      {without("__SHELL_INVOKE_KEY__"), "missing field `__SHELL_INVOKE_KEY__`"},
      {with("options", "x"), "invalid type: string \"x\", expected a map at field `options`"},
      {with("options", {{"headers", {{"Bad Name", "v"}}}}), "invalid header name"},
      {with("options", {{"headers", {{"X-A", "line\nbreak"}}}}), "invalid value for header X-A"},
      {with("options", {{"headers", 3}}), "invalid type: integer `3`, expected a map or a sequence"},
  };
  for (const auto& c : cases) {
    const auto call = read_ipc_message(c.text, kSender);
    ASSERT_FALSE(call.has_value()) << c.text;
    EXPECT_TRUE(call.error().message.starts_with(c.message_start)) << call.error().message;
    // The message goes through dump() because it can hold quotes, as in string "11", that would
    // end the script's string.
    EXPECT_EQ(call.error().script, "console.error(" + nlohmann::json(call.error().message).dump() + ")");
  }
}

// What the reader says goes back into the page, and a posted text begins
// with the invoke key: the message keeps the reader's words and position and
// quotes nothing of the text, wherever the text stops being JSON.
TEST(IpcMessageEndpoint, AnUnreadableMessageQuotesNothingOfWhatWasPosted) {
  const std::string_view cases[] = {
      R"({"__SHELL_INVOKE_KEY__":"SECRET",\)",           // a stray backslash after the key
      R"({"__SHELL_INVOKE_KEY__":"SECRET)",                // the key's string never closes
      "{\"__SHELL_INVOKE_KEY__\":\"SECRET\x01\"}",       // a control character inside it
      R"({"__SHELL_INVOKE_KEY__":"SECRET\uZZZZ"})",        // a broken escape inside it
      R"({"__SHELL_INVOKE_KEY__":"SECRET","cmd":SECRET})",  // an unknown literal after it
  };
  for (const auto text : cases) {
    const auto call = read_ipc_message(text, kSender);
    ASSERT_FALSE(call.has_value()) << text;
    const std::string& message = call.error().message;
    EXPECT_TRUE(message.starts_with("[json.exception.parse_error.101] parse error at line 1, column ")) << message;
    EXPECT_EQ(call.error().script.find("SECRET"), std::string::npos) << call.error().script;
  }
}

// A posted call is judged by the document that posted it, as the engine
// names it; a sender the engine could not name is a page the shell does not
// serve.
TEST(IpcMessageEndpoint, JudgesACallByItsSenderDocument) {
  struct Case {
    std::string_view name;
    PageDocument sender;
    bool local;
    // The URL the origin must hold: the sender's own, or kUnknownSenderUrl when that is empty or
    // does not parse.
    std::string_view judged_by;
  };
  // The third page only carries the local URL in its path; its own scheme and host decide, so it
  // stays remote.
  const Case cases[] = {
      {"local document", {3, "shell://localhost/index.html"}, true, "shell://localhost/index.html"},
      {"remote document", {4, "http://127.0.0.1:8080/redirect"}, false, "http://127.0.0.1:8080/redirect"},
      {"remote document on a local-looking path", {5, "https://evil.example/shell://localhost/"}, false,
       "https://evil.example/shell://localhost/"},
      {"no document announced yet", {}, false, kUnknownSenderUrl},
      {"opaque origin", {6, ""}, false, kUnknownSenderUrl},
      {"not a URL", {7, "not a url"}, false, kUnknownSenderUrl},
  };
  const LocalityBase base{};
  // One reader takes every case in turn, and the first again at the end: the
  // URL it keeps from one sender must never judge the next.
  IpcMessageReader reader;
  std::vector<const Case*> order;
  for (const auto& c : cases) order.push_back(&c);
  // By now the reader has last seen a sender that is not a URL, so a stale result would show up on
  // this local page.
  order.push_back(&cases[0]);
  for (const Case* c : order) {
    // Both forms must agree: the free function starts fresh, while the reader carries state from
    // the case before.
    for (const bool kept : {false, true}) {
      const auto call = kept ? reader.read(message().dump(), c->sender) : read_ipc_message(message().dump(), c->sender);
      ASSERT_TRUE(call.has_value()) << c->name << ": " << call.error().message;
      EXPECT_EQ(call->origin.text(), c->judged_by) << c->name << (kept ? " (reader)" : "");
      EXPECT_EQ(is_local(caller_origin(call->origin, base)), c->local) << c->name;
      // The document stays as the engine gave it even when the origin is replaced, since the reply
      // is addressed by it.
      EXPECT_EQ(call->document, c->sender) << c->name;
    }
  }
}

constexpr std::string_view kRunCallback = "window.__SHELL_INTERNALS__.runCallback(";

// Reads back the text that a single-quoted script literal stands for, with
// the escapes the reply script may use; a raw quote or line break inside the
// literal would end or break it, so either one fails the read.
std::optional<std::string> read_js_literal(std::string_view literal) {
  std::string out;
  for (std::size_t i = 0; i < literal.size(); ++i) {
    const char c = literal[i];
    // Reaching a quote or line break here means it was not escaped, as escaped ones are consumed
    // below.
    if (c == '\'' || c == '\n' || c == '\r') return std::nullopt;
    if (c != '\\') {
      out.push_back(c);
      continue;
    }
    if (++i == literal.size()) return std::nullopt;
    switch (literal[i]) {
      case '\\': out.push_back('\\'); break;
      case '\'': out.push_back('\''); break;
      case 'n': out.push_back('\n'); break;
      case 'r': out.push_back('\r'); break;
      case 'u':
        // A substr() cut short by the end of the text just fails to compare, so a truncated escape
        // is refused.
        if (literal.substr(i, 5) == "u2028") out.append("\xE2\x80\xA8");
        else if (literal.substr(i, 5) == "u2029") out.append("\xE2\x80\xA9");
        else return std::nullopt;
        // i stands on the u; 4 more reach the last digit and the loop's ++i steps past it.
        i += 4;
        break;
      default: return std::nullopt;
    }
  }
  return out;
}

struct ScriptParts {
  std::string id;
  std::string value;  // the expression after "id, "
};

ScriptParts split_script(const std::string& script) {
  EXPECT_TRUE(script.starts_with(kRunCallback)) << script.substr(0, 80);
  EXPECT_TRUE(script.ends_with(")"));
  const auto rest = std::string_view(script).substr(kRunCallback.size());
  const auto comma = rest.find(", ");
  // The 3 leaves out the comma, the space and the closing parenthesis: for "3, [1])", 7 characters
  // with the comma at 1, the value is the 3 characters [1].
  return {std::string(rest.substr(0, comma)), std::string(rest.substr(comma + 2, rest.size() - comma - 3))};
}

// The JSON text a JSON.parse('...') value hands to JSON.parse.
std::optional<std::string> literal_json(const std::string& value) {
  if (!value.starts_with("JSON.parse('") || !value.ends_with("')")) return std::nullopt;
  // 12 is the length of JSON.parse(' and 14 adds the closing ') to it.
  return read_js_literal(std::string_view(value).substr(12, value.size() - 14));
}

TEST(IpcMessageReply, WritesShortValuesAsScriptLiterals) {
  EXPECT_EQ(testing::ipc_message_reply_script(7, 8, BridgeReply::ok(nlohmann::json({{"a", 1}}))),
            "window.__SHELL_INTERNALS__.runCallback(7, {\"a\":1})");
  EXPECT_EQ(testing::ipc_message_reply_script(7, 8, BridgeReply::error("Command x not found")),
            "window.__SHELL_INTERNALS__.runCallback(8, \"Command x not found\")");
  EXPECT_EQ(testing::ipc_message_reply_script(7, 8, BridgeReply::ok_raw({0, 9, 10, 99, 100, 255})),
            "window.__SHELL_INTERNALS__.runCallback(7, [0,9,10,99,100,255])");
  EXPECT_EQ(testing::ipc_message_reply_script(4294967295u, 8, BridgeReply::ok_raw({})),
            "window.__SHELL_INTERNALS__.runCallback(4294967295, [])");
  // Line separators are legal in JSON strings but not in older engines' scripts.
  EXPECT_EQ(split_script(testing::ipc_message_reply_script(1, 2, BridgeReply::ok("a\u2028b\u2029"))).value,
            R"("a\u2028b\u2029")");
}

// What a backend hands the page without a script: plain JSON text, the
// line separators and large values included as they are.
TEST(IpcMessageReply, GivesEachOutcomeAsTheJsonTextOfItsValue) {
  EXPECT_EQ(ipc_message_reply_json(BridgeReply::ok(nlohmann::json({{"a", 1}}))), R"({"a":1})");
  EXPECT_EQ(ipc_message_reply_json(BridgeReply::error("Command x not found")), R"("Command x not found")");
  EXPECT_EQ(ipc_message_reply_json(BridgeReply::ok_raw({0, 9, 10, 99, 100, 255})), "[0,9,10,99,100,255]");
  EXPECT_EQ(ipc_message_reply_json(BridgeReply::ok_raw({})), "[]");
  EXPECT_EQ(ipc_message_reply_json(BridgeReply::ok("a\u2028b")), "\"a\u2028b\"");
  const RawBytes large(20000, 7);
  const std::string array = ipc_message_reply_json(BridgeReply::ok_raw(large));
  EXPECT_EQ(nlohmann::json::parse(array), nlohmann::json(std::vector<int>(20000, 7)));
}

TEST(IpcMessageReply, SendsLargeArraysAndObjectsThroughJsonParse) {
  // Quotes, backslashes, escaped newlines and a line separator inside strings.
  const auto large = [](std::size_t size, char open) {
    nlohmann::json value = open == '[' ? nlohmann::json::array() : nlohmann::json::object();
    std::string filler = "it's a \"quote\", a \\ backslash, a \n line and a \u2028 separator";
    for (std::size_t i = 0; value.dump().size() < size; ++i) {
      if (open == '[') value.push_back(filler);
      else value[std::to_string(i)] = filler;
    }
    return value.dump();
  };
  for (const char open : {'[', '{'}) {
    const std::string json = large(20000, open);
    const auto parts = split_script(testing::ipc_message_reply_script(3, 4, BridgeReply::ok_json_text(json)));
    EXPECT_EQ(parts.id, "3");
    EXPECT_EQ(literal_json(parts.value), json) << open;
  }

  // A large error object goes the same way, to the error callback.
  const std::string object = large(12000, '{');
  const auto error = split_script(testing::ipc_message_reply_script(3, 4, BridgeReply::error(nlohmann::json::parse(object))));
  EXPECT_EQ(error.id, "4");
  EXPECT_EQ(literal_json(error.value), object);
}

TEST(IpcMessageReply, SwitchesToJsonParseJustAbove10240Bytes) {
  const auto array_of_size = [](std::size_t size) { return "[\"" + std::string(size - 4, 'x') + "\"]"; };
  const auto at_limit = split_script(testing::ipc_message_reply_script(1, 2, BridgeReply::ok_json_text(array_of_size(10240))));
  EXPECT_EQ(at_limit.value, array_of_size(10240));
  const auto above = split_script(testing::ipc_message_reply_script(1, 2, BridgeReply::ok_json_text(array_of_size(10241))));
  EXPECT_EQ(literal_json(above.value), array_of_size(10241));

  // A long string is neither an array nor an object: it stays a literal.
  const std::string long_string = nlohmann::json(std::string(20000, '\'')).dump();
  EXPECT_EQ(split_script(testing::ipc_message_reply_script(1, 2, BridgeReply::ok_json_text(long_string))).value, long_string);
}

TEST(IpcMessageReply, CopesWithPrettyPrintedJsonText) {
  // Raw line breaks are JSON whitespace but would end a quoted literal.
  nlohmann::json value = nlohmann::json::array();
  for (int i = 0; i < 2000; ++i) value.push_back({{"n", i}});
  const std::string pretty = value.dump(2);
  const auto parts = split_script(testing::ipc_message_reply_script(1, 2, BridgeReply::ok_json_text(pretty)));
  EXPECT_EQ(literal_json(parts.value), pretty);
}

TEST(IpcMessageReply, WritesLargeRawResultsAsAByteArray) {
  RawBytes payload(16 * 1024 * 1024);
  for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<std::uint8_t>(i * 7);
  const auto parts = split_script(testing::ipc_message_reply_script(5, 6, BridgeReply::ok_raw(payload)));
  EXPECT_EQ(parts.id, "5");
  const auto json = literal_json(parts.value);
  ASSERT_TRUE(json.has_value());
  // Read the numbers back by hand: a general JSON parse of ~60 MB would
  // dominate the test's run time.
  ASSERT_TRUE(json->starts_with('[') && json->ends_with(']'));
  RawBytes decoded;
  decoded.reserve(payload.size());
  unsigned value = 0;
  for (std::size_t i = 1; i < json->size(); ++i) {
    const char c = (*json)[i];
    if (c == ',' || c == ']') {
      decoded.push_back(static_cast<std::uint8_t>(value));
      value = 0;
    } else {
      value = value * 10 + static_cast<unsigned>(c - '0');
    }
  }
  EXPECT_TRUE(decoded == payload);
}

}  // namespace
}  // namespace nuvri
