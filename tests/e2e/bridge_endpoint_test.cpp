// The "ipc" scheme endpoint as the real engine delivers requests to it: what
// a page that posts to it by itself gets back, what the shell's registered
// handler answers to requests no page can send, and the invoke key.
#include <gtest/gtest.h>

#include <optional>

#include "shell/bridge/bridge.h"
#include "shell/runtime/shell_state.h"
#include "tests/e2e/bridge_fixture.h"
#include "web/bridge/invoke_key.h"

namespace nuvri::testing {
namespace {

using nlohmann::json;

// Sends requests to the ipc endpoint in two ways and checks the replies. fetch_from_page() goes
// through the engine's own fetch and reports what a script can see; ask_handler() calls the
// shell's handler directly, for requests a page cannot form. Both need the harness that SetUp()
// builds anew for each test with the local page loaded. Malformed requests must be answered with a
// reason, whereas a well-formed call with a wrong key must get no reply at all, only a line on
// standard error.
class IpcEndpoint : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_ = std::make_unique<ShellHarness>("shell://localhost/");
    ASSERT_TRUE(harness_->wait_loaded("shell://localhost/"));
  }

  // A fetch of ipc://localhost/greet from the page, with `init_js` as the
  // init object, reported as {status, type, shell, body}.
  json fetch_from_page(std::string_view init_js) {
    // init_js is spliced in as source text, so it must be a complete object literal. A header the
    // response lacks reads as null, which is why the tables expect a null shell value.
    return harness_->eval(R"js(
      const response = await fetch('ipc://localhost/greet', )js" + std::string(init_js) + R"js();
      return {status: response.status, type: response.headers.get('Content-Type'),
              shell: response.headers.get('Shell-Response'), body: await response.text()};
    )js");
  }

  // What the shell's own "ipc" handler answers to a request, as the backend
  // would have handed it over for the web view `label`.
  HttpResponse ask_handler(HttpRequest request, std::string_view label = "main") {
    // Empty until the handler replies, which may happen during the call or later from the event
    // loop; the pump below covers both.
    std::optional<HttpResponse> answer;
    // An unknown label gives null. An empty document is then passed on, so that the handler itself
    // has to refuse the request.
    const platform::WebView* webview = harness_->shell().windows().find_webview(label);
    ipc_scheme_handler(harness_->shell())(label, webview ? webview->document() : platform::PageDocument{},
                                          std::move(request),
                                          [&answer](HttpResponse response) { answer = std::move(response); });
    EXPECT_TRUE(harness_->pump_until([&answer] { return answer.has_value(); }));
    // Status -1 matches no expected reply, so a timeout fails the caller's comparison instead of
    // reading an empty optional. The check above is an EXPECT because a fatal gtest assertion
    // cannot be used in a function that returns a value.
    return answer.value_or(HttpResponse{.status = -1, .headers = {}, .body = {}});
  }

  std::unique_ptr<ShellHarness> harness_;
};

std::string body_text(const HttpResponse& response) { return {response.body.begin(), response.body.end()}; }

TEST_F(IpcEndpoint, AnswersMalformedRequestsFromThePageWithTheirReason) {
  struct Case {
    std::string what;
    std::string init_js;
    int status;
    std::string body;
  };
  // Well-formed call headers, which each case spoils in one place.
  const std::string ids = "'Shell-Callback': '1', 'Shell-Error': '2'";
  // The key is wrong, yet the rows that send it expect a reason in the reply. Form is therefore
  // judged before the key is compared; in the other order these requests would be dropped without
  // an answer.
  const std::string key = "'Shell-Invoke-Key': 'not-the-key'";
  const std::string json_type = "'Content-Type': 'application/json'";
  // Headers and body are JavaScript source, so the default body keeps its own quotes and reaches
  // the endpoint as the two characters {}.
  const auto post = [](const std::string& headers, const std::string& body = "'{}'") {
    return "{method: 'POST', headers: {" + headers + "}, body: " + body + "}";
  };
  const Case cases[] = {
      {"GET", "{method: 'GET'}", 405, "only POST and OPTIONS are allowed"},
      {"no callback header", post("'Shell-Error': '2', " + key + ", " + json_type), 500,
       "missing Shell-Callback header"},
      {"no error header", post("'Shell-Callback': '1', " + key + ", " + json_type), 500, "missing Shell-Error header"},
      {"no invoke key header", post(ids + ", " + json_type), 500, "missing Shell-Invoke-Key header"},
      {"callback not a number", post("'Shell-Callback': 'one', 'Shell-Error': '2', " + key), 500,
       "Shell-Callback header value must be a numeric string"},
      {"callback beyond 32 bits", post("'Shell-Callback': '4294967296', 'Shell-Error': '2', " + key), 500,
       "Shell-Callback header value must be a numeric string"},
      {"negative error id", post("'Shell-Callback': '1', 'Shell-Error': '-2', " + key), 500,
       "Shell-Error header value must be a numeric string"},
      // A byte above 0x7f (fetch sends header values as Latin-1 bytes).
      {"callback not header text", post("'Shell-Callback': '1\\u00e9', 'Shell-Error': '2', " + key), 500,
       "Shell-Callback header value must be a string"},
      {"invoke key not header text", post(ids + ", 'Shell-Invoke-Key': 'k\\u00e9y'"), 500,
       "Shell-Invoke-Key header value must be a string"},
      {"unknown content type", post(ids + ", " + key + ", 'Content-Type': 'application/xml'"), 500,
       "content type application/xml is not implemented"},
      {"unparsable content type", post(ids + ", " + key + ", 'Content-Type': 'json'"), 500, "unknown content type"},
  };
  for (const Case& c : cases) {
    const json answer = fetch_from_page(c.init_js);
    // The parentheses around the json value keep the macro from splitting it at its commas.
    EXPECT_EQ(answer, (json{{"status", c.status}, {"type", "text/plain"}, {"shell", nullptr}, {"body", c.body}}))
        << c.what;
  }

  // The body stops after the colon, so the headers pass and the JSON parser fails. Only the start
  // of its message is compared, as the rest describes the position and the input.
  const json malformed = fetch_from_page(post(ids + ", " + key + ", " + json_type, "'{\"name\": '"));
  EXPECT_EQ(malformed.at("status"), 500);
  EXPECT_EQ(malformed.at("shell"), nullptr);
  EXPECT_TRUE(malformed.at("body").get<std::string>().starts_with("[json.exception.parse_error.101] parse error"))
      << malformed;
}

TEST_F(IpcEndpoint, RepliesToACallWithTheRightKeyOverTheScheme) {
  // The page never sees the key; the test hands it over to check the
  // scheme's reply encoding as the page receives it.
  const std::string headers = "{'Shell-Callback': '1', 'Shell-Error': '2', 'Shell-Invoke-Key': " +
                              js_string(harness_->shell().invoke_key()) + ", 'Content-Type': 'application/json'}";
  // The backslashes shrink at each layer: four in the script source are two in the posted body,
  // which JSON reads as a name of one backslash. The reply is compared as raw text, where that one
  // is encoded as two again.
  EXPECT_EQ(fetch_from_page("{method: 'POST', headers: " + headers + R"(, body: '{"name": "\\\\"}'})"),
            (json{{"status", 200},
                  {"type", "application/json"},
                  {"shell", "ok"},
                  {"body", R"("Hello, \\! You've been greeted from C++!")"}}));
  // %74 is the letter t, so the path names the command greets, which does not exist. The status
  // stays 200 because the request itself was handled; Shell-Response: error is what marks the
  // command as failed.
  EXPECT_EQ(harness_->eval(R"js(
      const response = await fetch('ipc://localhost/gree%74s', {method: 'POST', headers: )js" + headers + R"js(});
      return [response.status, response.headers.get('Shell-Response'), await response.text()];
    )js"),
            json::array({200, "error", "\"Command greets not found\""}))
      << "an empty JSON body reads as {}; the percent-encoded path is decoded";
}

TEST_F(IpcEndpoint, AnswersRequestsNoPageCanSendThroughTheRegisteredHandler) {
  const std::string key = harness_->shell().invoke_key();
  // Builds a call that is complete except for Origin, which a browser sets itself and scripts may
  // not. Each case supplies its Origin, or none, through extra.
  const auto request = [&key](HttpHeaders extra) {
    HttpHeaders headers{{"Shell-Callback", "1"}, {"Shell-Error", "2"}, {"Shell-Invoke-Key", key},
                        {"Content-Type", "application/json"}};
    headers.insert(headers.end(), extra.begin(), extra.end());
    return HttpRequest{.method = "POST", .url = "ipc://localhost/greet", .headers = std::move(headers),
                       .body = {'{', '}'}};
  };
  struct Case {
    std::string what;
    HttpHeaders extra;
    std::string body;
  };
  const Case cases[] = {
      {"no Origin", {}, "missing Origin header"},
      {"Origin not header text", {{"Origin", "shell://localhost\x01"}}, "Origin header value must be a string"},
      {"Origin not a URL", {{"Origin", "not a url"}}, "Origin header is not a valid URL"},
  };
  for (const Case& c : cases) {
    const HttpResponse answer = ask_handler(request(c.extra));
    EXPECT_EQ(answer.status, 500) << c.what;
    EXPECT_EQ(body_text(answer), c.body) << c.what;
    // The error must carry this header too, or a page of another origin could not read the reason.
    // The missing Shell-Response shows that no command produced the reply.
    EXPECT_EQ(find_header(answer.headers, "Access-Control-Allow-Origin"), "*") << c.what;
    EXPECT_EQ(find_header(answer.headers, "Shell-Response"), std::nullopt) << c.what;
  }

  // Key, Origin and body are all in order here, so the unknown label is the one thing left to
  // refuse.
  const HttpResponse gone = ask_handler(request({{"Origin", "shell://localhost"}}), "no-such-window");
  EXPECT_EQ(gone.status, 500);
  EXPECT_EQ(body_text(gone), "failed to acquire webview reference");

  // A preflight carries neither key nor Origin here and must still succeed. Exposing
  // Shell-Response matters because cross-origin scripts cannot read a custom response header that
  // is not listed.
  const HttpResponse preflight =
      ask_handler(HttpRequest{.method = "OPTIONS", .url = "ipc://localhost/greet", .headers = {}, .body = {}});
  EXPECT_EQ(preflight.status, 200);
  EXPECT_TRUE(preflight.body.empty());
  EXPECT_EQ(find_header(preflight.headers, "Access-Control-Allow-Headers"), "*");
  EXPECT_EQ(find_header(preflight.headers, "Access-Control-Allow-Origin"), "*");
  EXPECT_EQ(find_header(preflight.headers, "Access-Control-Expose-Headers"), "Shell-Response");
}

TEST_F(IpcEndpoint, DropsACallWithAWrongKeyWithOneLineOnStandardError) {
  // Two calls with a wrong key, one per transport; the ids are registered
  // callbacks, so any reply at all would show.
  StderrCapture scheme_capture;
  // The script returns without awaiting the fetch: a dropped call leaves its promise pending, so
  // an await would never finish. Anything that does arrive is pushed to window.outcomes, which
  // outlives this script and is read at the end.
  harness_->eval(R"js(
    window.outcomes = [];
    const internals = window.__SHELL_INTERNALS__;
    const note = (what) => (value) => window.outcomes.push([what, value]);
    fetch('ipc://localhost/greet', {method: 'POST', body: '{"name": "x"}', headers: {
        'Content-Type': 'application/json', 'Shell-Invoke-Key': 'wrong-key-wrong-key-',
        'Shell-Callback': String(internals.transformCallback(note('scheme ok'), true)),
        'Shell-Error': String(internals.transformCallback(note('scheme error'), true))}})
      .then(note('fetch settled'), note('fetch failed'));
    return null;
  )js");
  // The newline is part of the text, so waiting for it means waiting for the complete line.
  const std::string line = std::string(kInvalidInvokeKeyLine) + "\n";
  // The line is written when the call is dropped, at the end of the work on
  // it; a script round trip after it lets anything sent meanwhile arrive.
  const auto wrote_line = [&line](const StderrCapture& capture) {
    // Both references point at locals of the test body, which live longer than the pump that uses
    // the predicate.
    return [&line, &capture] { return capture.text().find(line) != std::string::npos; };
  };
  EXPECT_TRUE(harness_->pump_until(wrote_line(scheme_capture), std::chrono::seconds(10)));
  harness_->eval("return null;");
  // Finished before the second capture starts, so each transport's output is judged separately.
  const std::string scheme_stderr = scheme_capture.finish();

  StderrCapture message_capture;
  // Repeats the call over message posting and adds to the same window.outcomes list. The helpers
  // are declared again because constants of the earlier script are local to it.
  harness_->eval(R"js(
    const internals = window.__SHELL_INTERNALS__;
    const note = (what) => (value) => window.outcomes.push([what, value]);
    window.ipc.postMessage(JSON.stringify({__SHELL_INVOKE_KEY__: 'wrong', cmd: 'greet', payload: {name: 'x'},
        callback: internals.transformCallback(note('message ok'), true),
        error: internals.transformCallback(note('message error'), true)}));
    return null;
  )js");
  EXPECT_TRUE(harness_->pump_until(wrote_line(message_capture), std::chrono::seconds(10)));
  harness_->eval("return null;");
  const std::string message_stderr = message_capture.finish();

  // Full equality, not a search: the line must appear exactly once with nothing else written
  // during the capture.
  EXPECT_EQ(scheme_stderr, line);
  EXPECT_EQ(message_stderr, line);
  // An empty list covers the success and error callbacks of both transports, and also the fetch
  // promise, which must have neither resolved nor rejected.
  EXPECT_EQ(harness_->eval("return window.outcomes;"), json::array()) << "no reply of any kind";
  // The captured output equals this line, so finding no key in it shows that the real key was not
  // printed either.
  EXPECT_EQ(line.find(harness_->shell().invoke_key()), std::string::npos);
}

}  // namespace
}  // namespace nuvri::testing
