/*
 * Checks how an HTTP request on the ipc scheme becomes a bridge call and how a bridge reply
 * becomes an HTTP response. IpcSchemeReader::read yields either the call or, on its error side, a
 * finished response to send back. The request tests start from one well-formed request and change
 * a single part, or nothing, so an unexpected outcome can be traced to that part. Encoding replies
 * is done by free functions that need no reader.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "web/bridge/ipc_scheme_endpoint.h"

namespace nuvri {
namespace {

std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }
std::string text(const std::vector<std::uint8_t>& body) { return {body.begin(), body.end()}; }

// A request the reader accepts as it stands. Shell-Error carries 4294967295, the largest 32-bit
// unsigned value, so the upper bound is covered by the good case, and X-Extra is there to show
// that a header the call does not need is still passed on.
HttpRequest call_request() {
  return HttpRequest{
      .method = "POST",
      .url = "ipc://localhost/greet",
      .headers = {{"Content-Type", "application/json"},
                  {"Shell-Callback", "1"},
                  {"Shell-Error", "4294967295"},
                  {"Shell-Invoke-Key", "key-0123456789abcdef"},
                  {"Origin", "https://app.quillmark.example"},
                  {"X-Extra", "kept"}},
      .body = bytes(R"({"name":"x"})"),
  };
}

// Erases by exact spelling, so the name must be written as in call_request; another casing would
// leave the old header beside the new one. A new value goes to the end of the list, and nullopt
// only removes.
void set_header(HttpRequest& request, std::string_view name, std::optional<std::string> value) {
  std::erase_if(request.headers, [&](const HttpHeader& h) { return h.name == name; });
  if (value) request.headers.push_back({std::string(name), *value});
}

// Browsers hide a cross-origin response from page script without the first header, and hide
// Shell-Response without the second. An absent header fails the comparison too.
void expect_cors(const HttpResponse& response) {
  EXPECT_EQ(find_header(response.headers, "Access-Control-Allow-Origin"), "*");
  EXPECT_EQ(find_header(response.headers, "Access-Control-Expose-Headers"), "Shell-Response");
}

TEST(IpcSchemeEndpoint, AnswersMethodsOtherThanPostAtOnce) {
  // The lower-case "post" shows that the method is compared with its case.
  for (const std::string_view method : {"GET", "PUT", "DELETE", "post"}) {
    auto request = call_request();
    request.method = method;
    const auto result = IpcSchemeReader().read(request);
    ASSERT_FALSE(result.has_value()) << method;
    EXPECT_EQ(result.error().status, 405);
    EXPECT_EQ(text(result.error().body), "only POST and OPTIONS are allowed");
    EXPECT_EQ(find_header(result.error().headers, "Content-Type"), "text/plain");
    expect_cors(result.error());
  }

  // A preflight is a success for the browser but holds no call to run, so its 200 response also
  // arrives on the error side of the result.
  auto preflight = call_request();
  preflight.method = "OPTIONS";
  const auto result = IpcSchemeReader().read(preflight);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().status, 200);
  EXPECT_TRUE(result.error().body.empty());
  EXPECT_EQ(find_header(result.error().headers, "Access-Control-Allow-Headers"), "*");
  expect_cors(result.error());
}

TEST(IpcSchemeEndpoint, RefusesMalformedCallsWithTheirReason) {
  struct Case {
    // The name of the header that set_header replaces or removes.
    std::string_view header;
    std::optional<std::string> value;  // nullopt removes the header
    // Compared for equality with the whole body, so a message with anything after this text does
    // not match.
    std::string_view expected_prefix;
  };
  // The rows follow the stages of a header check: present, then plain printable text, then its own
  // format. "1\x01" therefore gets the "must be a string" message and not the numeric one, and
  // valid UTF-8 beyond ASCII is refused at the same stage. Numbers allow no sign, space or
  // fraction, and 4294967296 is one past the 32-bit limit. A content type that cannot be parsed is
  // "unknown", while one that parses but has no reader is "not implemented" and is echoed with its
  // parameters.
  const Case cases[] = {
      {"Shell-Callback", std::nullopt, "missing Shell-Callback header"},
      {"Shell-Callback", "1\x01", "Shell-Callback header value must be a string"},
      {"Shell-Callback", "1\xC3\xA9", "Shell-Callback header value must be a string"},
      {"Shell-Callback", "abc", "Shell-Callback header value must be a numeric string"},
      {"Shell-Callback", "", "Shell-Callback header value must be a numeric string"},
      {"Shell-Callback", "-1", "Shell-Callback header value must be a numeric string"},
      {"Shell-Callback", " 1", "Shell-Callback header value must be a numeric string"},
      {"Shell-Callback", "4294967296", "Shell-Callback header value must be a numeric string"},
      {"Shell-Error", std::nullopt, "missing Shell-Error header"},
      {"Shell-Error", "\x7f", "Shell-Error header value must be a string"},
      {"Shell-Error", "1.5", "Shell-Error header value must be a numeric string"},
      {"Shell-Invoke-Key", std::nullopt, "missing Shell-Invoke-Key header"},
      {"Shell-Invoke-Key", "key\n", "Shell-Invoke-Key header value must be a string"},
      {"Origin", std::nullopt, "missing Origin header"},
      {"Origin", "https://app\x80.example", "Origin header value must be a string"},
      {"Origin", "not a url", "Origin header is not a valid URL"},
      {"Origin", "", "Origin header is not a valid URL"},
      {"Content-Type", "json", "unknown content type"},
      {"Content-Type", "", "unknown content type"},
      {"Content-Type", "application/json; charset", "unknown content type"},
      {"Content-Type", "application/json; charset=\"utf-8", "unknown content type"},
      {"Content-Type", "text/plain", "content type text/plain is not implemented"},
      {"Content-Type", "application/x-www-form-urlencoded; a=b",
       "content type application/x-www-form-urlencoded; a=b is not implemented"},
  };
  for (const auto& c : cases) {
    auto request = call_request();
    set_header(request, c.header, c.value);
    const auto result = IpcSchemeReader().read(request);
    ASSERT_FALSE(result.has_value()) << c.header << ": " << c.value.value_or("<absent>");
    EXPECT_EQ(result.error().status, 500);
    EXPECT_EQ(text(result.error().body), c.expected_prefix);
    EXPECT_EQ(find_header(result.error().headers, "Content-Type"), "text/plain");
    // Replies to a call carry Shell-Response with "ok" or "error"; its absence marks a request
    // that was refused before it became a call.
    EXPECT_FALSE(find_header(result.error().headers, "Shell-Response").has_value());
    expect_cors(result.error());
  }
}

TEST(IpcSchemeEndpoint, ReportsTheJsonReadersMessageForAMalformedBody) {
  // An object cut short, single quotes, a trailing comma and a byte that is not valid UTF-8 inside
  // a string.
  for (const std::string_view body : {"{\"name\":", "{'name':1}", "[1,]", "\"\xFF\""}) {
    auto request = call_request();
    request.body = bytes(body);
    const auto result = IpcSchemeReader().read(request);
    ASSERT_FALSE(result.has_value()) << body;
    EXPECT_EQ(result.error().status, 500);
    // Only the start is fixed, because the JSON library goes on with the position and details of
    // each particular error.
    EXPECT_TRUE(text(result.error().body).starts_with("[json.exception.parse_error.101] parse error"))
        << text(result.error().body);
  }
}

TEST(IpcSchemeEndpoint, BuildsTheCallFromAWellFormedRequest) {
  const auto call = IpcSchemeReader().read(call_request());
  ASSERT_TRUE(call.has_value()) << text(call.error().body);
  EXPECT_EQ(call->command, "greet");
  EXPECT_EQ(call->callback_id, 1u);
  EXPECT_EQ(call->error_id, 4294967295u);
  EXPECT_EQ(call->invoke_key, "key-0123456789abcdef");
  EXPECT_EQ(call->origin.origin(), "https://app.quillmark.example");
  // The JSON library turns a list of pairs that start with a string into an object, so this
  // expects {"name":"x"}.
  EXPECT_EQ(std::get<nlohmann::json>(call->body), nlohmann::json({{"name", "x"}}));
  EXPECT_EQ(call->headers.size(), call_request().headers.size());
  // The lower-case lookup finds X-Extra, so header names match without regard to case.
  EXPECT_EQ(find_header(call->headers, "x-extra"), "kept");
}

// The reader keeps the last Origin it parsed; each request is still judged
// by its own, a bad one is refused after a good one, and back again.
TEST(IpcSchemeEndpoint, AReaderJudgesEveryRequestByItsOwnOrigin) {
  // One reader serves the whole sequence, since a fresh one per request would have no earlier
  // Origin to mix up.
  IpcSchemeReader reader;
  // A repeat, a change, a refusal, an origin that differs from the first only by its port, and a
  // return to an earlier one. An expected nullopt means the request must be refused.
  const std::pair<std::string_view, std::optional<std::string_view>> sequence[] = {
      {"https://app.quillmark.example", "https://app.quillmark.example"},
      {"https://app.quillmark.example", "https://app.quillmark.example"},
      {"shell://localhost", "shell://localhost"},
      {"not a url", std::nullopt},
      {"https://app.quillmark.example:8443", "https://app.quillmark.example:8443"},
      {"shell://localhost", "shell://localhost"},
  };
  for (const auto& [origin, expected] : sequence) {
    auto request = call_request();
    set_header(request, "Origin", std::string(origin));
    const auto call = reader.read(request);
    if (!expected) {
      ASSERT_FALSE(call.has_value()) << origin;
      EXPECT_EQ(text(call.error().body), "Origin header is not a valid URL");
      continue;
    }
    ASSERT_TRUE(call.has_value()) << origin << ": " << text(call.error().body);
    EXPECT_EQ(call->origin.origin(), *expected);
  }
}

TEST(IpcSchemeEndpoint, ReadsTheBodyByContentType) {
  struct Case {
    std::optional<std::string> content_type;
    std::string_view body;
    std::optional<nlohmann::json> json;  // nullopt: raw bytes expected
  };
  // An empty body under a JSON type reads as an empty object, while a missing Content-Type leaves
  // the body raw even when it looks like JSON. The type matches in any case, with surrounding
  // spaces and with a plain or quoted charset.
  const Case cases[] = {
      {"application/json", "", nlohmann::json::object()},
      {"application/json", "{}", nlohmann::json::object()},
      {"application/octet-stream", "{}", std::nullopt},
      {"Application/JSON; charset=utf-8", "[1,2]", nlohmann::json::array({1, 2})},
      {" application/json ;charset=\"utf-8\"", "null", nlohmann::json(nullptr)},
      {"application/octet-stream", "\x00\xFF{", std::nullopt},
      {std::nullopt, "{\"not\":\"parsed\"}", std::nullopt},
      {"application/octet-stream", "", std::nullopt},
  };
  for (const auto& c : cases) {
    auto request = call_request();
    set_header(request, "Content-Type", c.content_type);
    request.body = bytes(c.body);
    const auto call = IpcSchemeReader().read(request);
    ASSERT_TRUE(call.has_value()) << c.content_type.value_or("<absent>") << ": " << text(call.error().body);
    // The row for the body "null" holds a JSON null, which is still a present value, so it takes
    // this branch; only nullopt asks for raw bytes. std::get throws if the body is of the other
    // kind, which fails the test.
    if (c.json) {
      EXPECT_EQ(std::get<nlohmann::json>(call->body), *c.json);
    } else {
      EXPECT_EQ(std::get<RawBytes>(call->body), bytes(c.body));
    }
  }
}

TEST(IpcSchemeEndpoint, DecodesTheCommandFromThePath) {
  struct Case {
    std::string_view url;
    std::string_view command;
  };
  // Query and fragment are cut off, and escapes are decoded once: %2F gives a slash inside the
  // command and %25 a plain percent sign. Malformed escapes such as %zz stay as written, and bytes
  // that are not UTF-8 become U+FFFD. An empty path is accepted here as an empty command. The
  // literal before "b" is split because b is a hex digit and would otherwise extend the \xBD
  // escape.
  const Case cases[] = {
      {"ipc://localhost/plugin%3Awindow%7Ctitle", "plugin:window|title"},
      {"ipc://localhost/plugin:window|title", "plugin:window|title"},
      {"ipc://localhost/greet?x=1#frag", "greet"},
      {"ipc://localhost/caf%C3%A9%20%2F%25", "caf\xC3\xA9 /%"},
      {"ipc://localhost/a%FFb", "a\xEF\xBF\xBD" "b"},
      {"ipc://localhost/a%E2%82", "a\xEF\xBF\xBD"},                   // truncated sequence: one U+FFFD
      {"ipc://localhost/%ED%A0%80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
      {"ipc://localhost/%zz%4", "%zz%4"},
      {"ipc://localhost/", ""},
  };
  for (const auto& c : cases) {
    auto request = call_request();
    request.url = c.url;
    const auto call = IpcSchemeReader().read(request);
    ASSERT_TRUE(call.has_value()) << c.url;
    EXPECT_EQ(call->command, c.command) << c.url;
  }
}

TEST(IpcSchemeEndpoint, EncodesReplies) {
  struct Case {
    BridgeReply reply;
    std::string_view shell_response;
    std::string_view content_type;
    std::string_view body;
  };
  // The raw rows give the length 3 explicitly, since a view made from the literal alone would end
  // at its leading zero byte. A text error is sent as a JSON string, quotes included.
  const Case cases[] = {
      {BridgeReply::ok(nlohmann::json({{"a", "\""}})), "ok", "application/json", R"({"a":"\""})"},
      {BridgeReply::ok_raw(bytes(std::string_view("\x00\x01\xFF", 3))), "ok", "application/octet-stream",
       std::string_view("\x00\x01\xFF", 3)},
      {BridgeReply::error("Command greet not allowed by ACL"), "error", "application/json",
       R"("Command greet not allowed by ACL")"},
      {BridgeReply::error(nlohmann::json({{"code", 1}})), "error", "application/json", R"({"code":1})"},
  };
  for (const auto& c : cases) {
    const auto response = ipc_scheme_reply_response(c.reply);
    // Error replies have status 200 as well; the page tells the outcome from Shell-Response.
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(find_header(response.headers, "Shell-Response"), c.shell_response);
    EXPECT_EQ(find_header(response.headers, "Content-Type"), c.content_type);
    EXPECT_EQ(text(response.body), c.body);
    expect_cors(response);
  }

  const auto gone = ipc_webview_gone_response();
  EXPECT_EQ(gone.status, 500);
  EXPECT_EQ(text(gone.body), "failed to acquire webview reference");
  EXPECT_EQ(find_header(gone.headers, "Content-Type"), "text/plain");
  expect_cors(gone);
}

}  // namespace
}  // namespace nuvri
