// The page side of the document identity that engines reporting the sending
// frame rely on (platform/common/document_identity.js, page_evaluation.h),
// in a real engine: a bare WebKitGTK view whose "ipc" script message handler
// stands for that engine's, with no shell and no web-process extension, so
// nothing but the script under test defines window.ipc.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/common/document_identity.h"
#include "platform/common/page_evaluation.h"
#include "platform/gtk/testing/bare_view.h"

namespace nuvri::platform {
namespace {

using gtk::testing::turn_until;

// Each test gets a fresh ephemeral context, content manager and view. What the page posts to the
// "ipc" handler is appended to messages_ in arrival order, and load() empties that list so a test
// can look at what the new document sends.
class DocumentIdentityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gtk_init(nullptr, nullptr);
    context_ = webkit_web_context_new_ephemeral();
    content_ = webkit_user_content_manager_new();
    const std::string source{document_identity_script()};
    // Document start puts the script ahead of the page's own scripts, so a page finds the globals
    // already in place. The top-frame setting is what the check on frames[0] in the hostile page
    // test relies on.
    WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content_, script);
    webkit_user_script_unref(script);
    // Connected before the handler is registered, so that no message can arrive while nobody is
    // listening.
    g_signal_connect(content_, "script-message-received::ipc", G_CALLBACK(on_message), this);
    ASSERT_TRUE(webkit_user_content_manager_register_script_message_handler(content_, "ipc"));
    // Both properties can be set only at construction, hence g_object_new with the two objects
    // made above.
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "user-content-manager",
                                         content_, nullptr));
    // An offscreen window realizes the view without putting anything on the screen. The container
    // takes over the view's floating reference, which is why TearDown does not release view_
    // itself.
    window_ = gtk_offscreen_window_new();
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    gtk_widget_show_all(window_);
  }

  void TearDown() override {
    // The signal handler holds a pointer to this fixture, so it goes first. Destroying the window
    // then destroys the view, and the fixture's own references to the manager and the context are
    // dropped last.
    g_signal_handlers_disconnect_by_data(content_, this);
    gtk_widget_destroy(window_);
    g_object_unref(content_);
    g_object_unref(context_);
  }

  static void on_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    // Both branches yield a GLib string, so one g_free serves either. A value that is not a string
    // is recorded as a marker instead of being dropped, so it would show up in a comparison of
    // messages_.
    char* text = jsc_value_is_string(value) ? jsc_value_to_string(value) : g_strdup("(not text)");
    static_cast<DocumentIdentityTest*>(self)->messages_.emplace_back(text);
    g_free(text);
  }

  // Loads `html` as a remote page and waits for it to load.
  void load(const std::string& html) {
    // Emptied before the load begins, not after it ends: the script runs at document start, so its
    // announcement can arrive before WEBKIT_LOAD_FINISHED and must not be thrown away.
    messages_.clear();
    bool finished = false;
    const auto on_load = +[](WebKitWebView*, WebKitLoadEvent event, gpointer done) {
      if (event == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(done) = true;
    };
    const gulong handler = g_signal_connect(view_, "load-changed", G_CALLBACK(on_load), &finished);
    // Shown as a page of that URL; nothing is fetched.
    webkit_web_view_load_html(view_, html.c_str(), "http://service.example/page.html");
    ASSERT_TRUE(turn_until([&] { return finished; }));
    g_signal_handler_disconnect(view_, handler);
  }

  // The completion value of `script` as the engine's own JSON, or the error.
  EvaluationResult evaluate_raw(const std::string& script) {
    EvaluationResult result = gtk::testing::evaluate_json(view_, script);
    // An error raised by the script is a valid outcome that the caller judges. Only the timeout
    // text "no answer" fails the test here.
    EXPECT_TRUE(result || result.error() != "no answer");
    return result;
  }

  // Evaluates a text of page_evaluation.h (as a script, or as the body of an
  // async function) and reads it as the backend does: only text counts.
  EvaluationResult evaluate_text(const std::string& text, bool as_function = false) {
    // The completion callback gets just one pointer, so the record carries both where the answer
    // goes and which kind of call was made.
    Pending pending{.function = as_function};
    if (as_function) {
      webkit_web_view_call_async_javascript_function(view_, text.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
                                                     finish_text, &pending);
    } else {
      webkit_web_view_evaluate_javascript(view_, text.c_str(), -1, nullptr, nullptr, nullptr, finish_text, &pending);
    }
    EXPECT_TRUE(turn_until([&] { return pending.result.has_value(); }));
    return pending.result.value_or(std::unexpected(std::string("no answer")));
  }

  // The two layers of result differ: an empty optional means the engine has not answered yet,
  // while the inner value or error is the answer itself. turn_until waits on the outer layer, so a
  // script that fails ends the wait as well.
  struct Pending {
    bool function = false;
    std::optional<EvaluationResult> result;
  };

  static void finish_text(GObject* view, GAsyncResult* async, gpointer data) {
    auto& pending = *static_cast<Pending*>(data);
    GError* error = nullptr;
    // An asynchronous call has to be completed by its own finish function, so the flag set in
    // evaluate_text picks the matching one.
    JSCValue* value = pending.function
                          ? webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), async, &error)
                          : webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), async, &error);
    if (!value) {
      pending.result = std::unexpected(std::string(error->message));
      g_error_free(error);
      return;
    }
    // The wrapped scripts are expected to complete with text. Anything else goes to
    // read_script_result as nullopt, leaving it to that function to say what a missing text means.
    if (jsc_value_is_string(value)) {
      char* text = jsc_value_to_string(value);
      pending.result = read_script_result(std::string_view(text));
      g_free(text);
    } else {
      pending.result = read_script_result(std::nullopt);
    }
    g_object_unref(value);
  }

  // Returns the id in its JSON form, quotes included: an id of 17 comes back as the four
  // characters "17" with its quotes. Callers strip the first and last character to get the bare
  // id. A failed evaluation gives an empty string.
  std::string document_id() {
    const auto id = evaluate_raw("window.__SHELL_DOCUMENT__");
    return id ? *id : "";
  }

  WebKitWebContext* context_ = nullptr;
  WebKitUserContentManager* content_ = nullptr;
  WebKitWebView* view_ = nullptr;
  GtkWidget* window_ = nullptr;
  std::vector<std::string> messages_;
};


// A page that first tries everything it can against the shell's globals: it
// replaces the functions a call could go through, forges with the handler
// directly, overwrites, redefines and deletes the globals, and shadows one
// with a global declaration of its own.
constexpr const char* kHostilePage = R"html(<!doctype html><html><head>
<script>
  var outcome = [];
  var handler = window.webkit.messageHandlers.ipc;
  var realPost = handler.postMessage;
  Function.prototype.bind = Function.prototype.call = Function.prototype.apply = function () { outcome.push('hooked'); };
  String = function () { outcome.push('String'); return 'forged'; };
  Object.defineProperty = function () { outcome.push('defineProperty'); };
  Object.getPrototypeOf(handler).postMessage = function (text) { outcome.push('page handler ' + text); };
  Object.prototype.toString = function () { return 'forged'; };
  window.ipc.postMessage('hello');
  window.ipc.postMessage(42);
  window.ipc.postMessage({ toString: function () { return 'object'; } });
  function attempt(name, change) {
    try { (change() === false) && outcome.push(name + ' refused'); } catch (e) { outcome.push(name + ' threw'); }
  }
  attempt('ipc write', function () { 'use strict'; window.ipc = { postMessage: function () {} }; });
  attempt('postMessage write', function () { 'use strict'; window.ipc.postMessage = function () {}; });
  attempt('id write', function () { 'use strict'; window.__SHELL_DOCUMENT__ = '1'; });
  attempt('id redefine', function () { return Reflect.defineProperty(window, '__SHELL_DOCUMENT__', { value: '1' }); });
  attempt('id delete', function () { return delete window.__SHELL_DOCUMENT__; });
  window.addEventListener('error', function (event) { outcome.push('shadow refused'); });
</script>
<script>let __SHELL_DOCUMENT__ = "1";</script>
<script>outcome.push(typeof __SHELL_DOCUMENT__);</script>
</head><body><iframe srcdoc="<p>inner</p>"></iframe></body></html>)html";

// The page runs its attempts while loading and logs them in outcome. The test then compares both
// sides: what reached the native handler, and what the page saw happen.
TEST_F(DocumentIdentityTest, TheDocumentIsAnnouncedAndItsGlobalsWithstandAHostilePage) {
  load(kHostilePage);
  const std::string id = document_id();
  // More than two characters means there is something between the quotes, which also keeps the
  // substr below in range.
  ASSERT_GT(id.size(), 2u) << id;
  ASSERT_EQ(id.front(), '"');
  const std::string bare = id.substr(1, id.size() - 2);
  // Messages reach the handler through the main loop, separately from the load event, so the
  // announcement and the 'hello' message are waited for.
  ASSERT_TRUE(turn_until([&] { return messages_.size() >= 2; }));
  // Only the string got through, unchanged, with the document's own id, and
  // no page function ran on the way.
  EXPECT_EQ(messages_, (std::vector<std::string>{"d" + bare, "m" + bare + ":hello"}));
  // The strict-mode writes throw, while Reflect.defineProperty and delete return false, which
  // attempt() logs as refused. The error listener logs the rejected let declaration, and the
  // closing "string" shows the global still holds text. An entry such as 'hooked' or 'String'
  // would mean that a function replaced by the page had been called.
  EXPECT_EQ(evaluate_raw("outcome"),
            EvaluationResult("[\"ipc write threw\",\"postMessage write threw\",\"id write threw\","
                             "\"id redefine refused\",\"id delete refused\",\"shadow refused\",\"string\"]"));
  EXPECT_EQ(evaluate_raw("Object.isFrozen(window.ipc)"), EvaluationResult("true"));
  // Read again after all the attempts: the id must be the same one that was announced.
  EXPECT_EQ(document_id(), id);
  // Frames inside the page get neither global.
  EXPECT_EQ(evaluate_raw("[typeof frames[0].ipc, typeof frames[0].__SHELL_DOCUMENT__]"),
            EvaluationResult("[\"undefined\",\"undefined\"]"));
}

// Loads two pages in the same view, so the ids must differ per document and not merely per view.
TEST_F(DocumentIdentityTest, EachDocumentHasItsOwnId) {
  load("<p>one</p>");
  const std::string first = document_id();
  ASSERT_TRUE(turn_until([&] { return !messages_.empty(); }));
  load("<p>two</p>");
  const std::string second = document_id();
  ASSERT_TRUE(turn_until([&] { return !messages_.empty(); }));
  EXPECT_NE(first, second);
  // An announcement is "d" followed by the bare id. Dropping the first character and putting the
  // quotes back gives the form document_id() returns, so "d8" is compared as "8" in quotes.
  EXPECT_EQ("\"" + messages_.front().substr(1) + "\"", second);
}

// Checks the wrapped scripts in two ways: that a completion value arrives as JSON text, and that a
// script bound to a document id runs in that document alone.
TEST_F(DocumentIdentityTest, ResultsComeAsThePageWritesThemAndOnlyFromTheirDocument) {
  load("<p>page</p>");
  const std::string quoted = document_id();
  // The id is decimal text between quotes; as a number it can be passed to the script builders,
  // and id + 1 serves as a document that is not on show.
  const DocumentId id = std::stoull(quoted.substr(1, quoted.size() - 2));
  struct Case {
    const char* script;
    EvaluationResult expected;
  };
  // The order matters, because the cases share one page: the third reads the shellTestValue that
  // the second declared. Expected values are JSON text, so a string keeps its quotes, and
  // undefined or a function is reported as null, unlike the "undefined" that evaluate_raw gives.
  const std::vector<Case> cases{
      {"1 + 1", "2"},
      {"var shellTestValue = 3; shellTestValue * 2", "6"},
      {"shellTestValue", "3"},  // the declaration above was global
      {"({ b: 1, a: [true, null, 'x\\u2028y'] })", "{\"b\":1,\"a\":[true,null,\"x\u2028y\"]}"},
      {"'quote \" and \\\\ backslash'", "\"quote \\\" and \\\\ backslash\""},
      {"undefined", "null"},
      {"(function () {})", "null"},
      {"if (true) { 'statement'; }", "\"statement\""},
      {"// a comment last", "null"},
  };
  // Each case runs twice in the same page, first unbound and then bound to the current id, so a
  // new case must give the same value when repeated.
  for (const Case& c : cases) {
    EXPECT_EQ(evaluate_text(script_with_result(c.script)), c.expected) << c.script;
    EXPECT_EQ(evaluate_text(script_with_result(c.script, id)), c.expected) << c.script << " (in its document)";
  }
  // One script that throws, one that does not parse and one that names an unknown variable: each
  // must come back as an error, not as a value.
  for (const char* failing : {"throw new Error('boom')", "this is not script", "missingName"}) {
    EXPECT_FALSE(evaluate_text(script_with_result(failing)).has_value()) << failing;
  }
  // Searches for the text instead of comparing it whole, so the message may carry more than the
  // thrown words.
  EXPECT_NE(evaluate_text(script_with_result("throw new Error('boom')")).error().find("boom"), std::string::npos);

  // Meant for another document: "the document is gone", and nothing ran.
  EXPECT_EQ(evaluate_text(script_with_result("window.ranElsewhere = 1", id + 1)),
            EvaluationResult(std::unexpected(std::string(kDocumentGone))));
  // This form's own result is ignored; what counts is the side effect. Had either script run,
  // ranElsewhere would be a number and typeof would not give "undefined".
  evaluate_raw(script_in_document(id + 1, "window.ranElsewhere = 2"));
  EXPECT_EQ(evaluate_raw("typeof window.ranElsewhere"), EvaluationResult("\"undefined\""));
  // The counterpart with the right id, which shows that the guard lets a matching document through
  // and does not simply refuse everything.
  evaluate_raw(script_in_document(id, "window.ranHere = 3"));
  EXPECT_EQ(evaluate_raw("window.ranHere"), EvaluationResult("3"));
}

TEST_F(DocumentIdentityTest, AsyncBodiesReportWhatTheirPromiseSettlesTo) {
  load("<p>page</p>");
  struct Case {
    const char* body;
    EvaluationResult expected;
  };
  const std::vector<Case> cases{
      {"return await new Promise(function (done) { setTimeout(function () { done({ x: [1] }); }, 10); });",
       "{\"x\":[1]}"},
      {"return 'text';", "\"text\""},
      {"return;", "null"},
      {"var result = 4; return result;", "4"},
  };
  // Where the engine cannot wait for the promise, the page posts the result.
  std::uint64_t call = 40;
  // Runs a body by the posting route. Every call takes a new number, starting at 41, and the reply
  // must begin with it, as in "r41:" before the JSON text; the rest is read just as a direct
  // result is. Clearing messages_ first makes the front message the reply.
  const auto posted = [&](const char* body) -> EvaluationResult {
    messages_.clear();
    const std::string prefix = "r" + std::to_string(++call) + ":";
    // The posting script itself completes with undefined at once; the result follows later as a
    // message.
    EXPECT_EQ(evaluate_raw(script_posting_result(body, call)), EvaluationResult("undefined"));
    EXPECT_TRUE(turn_until([&] { return !messages_.empty(); }));
    if (messages_.empty() || !messages_.front().starts_with(prefix)) return std::unexpected(std::string("no result posted"));
    return read_script_result(std::string_view(messages_.front()).substr(prefix.size()));
  };
  // The same body goes through both routes, which must agree on the result.
  for (const Case& c : cases) {
    EXPECT_EQ(evaluate_text(function_body_with_result(c.body), true), c.expected) << c.body;
    EXPECT_EQ(posted(c.body), c.expected) << c.body << " (posted)";
  }
  // A synchronous throw and a rejected promise must look alike to the caller. The direct route is
  // checked only for failure, the posted one for the exact message "no".
  for (const char* failing : {"throw new Error('no');", "return Promise.reject(new Error('no'));"}) {
    EXPECT_FALSE(evaluate_text(function_body_with_result(failing), true).has_value()) << failing;
    EXPECT_EQ(posted(failing), EvaluationResult(std::unexpected(std::string("no")))) << failing << " (posted)";
  }
}

}  // namespace
}  // namespace nuvri::platform
