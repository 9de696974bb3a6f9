// The document rule every backend's web view follows, through a web view
// whose raw hooks only record what reached them.
#include "platform/common/document_webview.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/common/page_evaluation.h"

namespace nuvri::platform {
namespace {

class RecordingWebView final : public DocumentWebView {
 public:
  explicit RecordingWebView(WebViewOptions options) : DocumentWebView(std::move(options)) {}

  std::string url() const override { return {}; }
  void load(std::string_view) override {}
  void reload() override {}
  PhysicalPosition position() const override { return {}; }
  PhysicalSize size() const override { return {}; }

  using DocumentWebView::document_announced;
  using DocumentWebView::document_committed;
  using DocumentWebView::message_posted;
  using DocumentWebView::routed_schemes;
  using DocumentWebView::web_view_gone;

  // What reached the engine, in order.
  std::vector<std::string> scripts;

 private:
  void evaluate_script(std::string_view script) override { scripts.emplace_back(script); }
  void evaluate_script(std::string_view script, std::function<void(EvaluationResult)> on_result) override {
    scripts.emplace_back(script);
    on_result(std::string("1"));
  }
  void call_async_function(std::string_view body, std::function<void(EvaluationResult)> on_result) override {
    scripts.emplace_back(body);
    on_result(std::string("2"));
  }
  using DocumentWebView::evaluate_script_in;
  void evaluate_script_in(DocumentId id, std::string_view script,
                          std::function<void(EvaluationResult)> on_result) override {
    scripts.push_back(std::to_string(id) + ":" + std::string(script));
    on_result(std::string("3"));
  }
};

const PageDocument kCurrent{7, "shell://localhost/"};

std::optional<EvaluationResult> result_of(const std::function<void(std::function<void(EvaluationResult)>)>& ask) {
  std::optional<EvaluationResult> result;
  ask([&result](EvaluationResult answer) { result = std::move(answer); });
  return result;
}

TEST(DocumentWebView, WhatIsMeantForADocumentRunsOnlyWhileItIsCurrent) {
  struct Case {
    const char* what;
    PageDocument target;
    bool gone;
    bool runs;
    EvaluationResult answer;
  };
  const EvaluationResult document_gone = std::unexpected(std::string(kDocumentGone));
  const Case cases[] = {
      {"the current document", kCurrent, false, true, std::string("3")},
      {"a document before it", {6, "shell://localhost/"}, false, false, document_gone},
      {"no document", {}, false, false, document_gone},
      {"the current document of a web view that is gone", kCurrent, true, false, document_gone},
  };
  for (const Case& c : cases) {
    RecordingWebView webview({.label = "main"});
    webview.document_announced(kCurrent);
    if (c.gone) webview.web_view_gone();
    webview.evaluate_in(c.target, "a()");
    webview.run_callback_in(c.target, 5, "{\"x\":1}");
    EXPECT_EQ(result_of([&](auto on_result) { webview.evaluate_in(c.target, "b()", on_result); }), c.answer)
        << c.what;
    if (!c.runs) {
      EXPECT_TRUE(webview.scripts.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(webview.scripts.size(), 3u) << c.what;
    EXPECT_EQ(webview.scripts[0], script_in_document(7, "a()"));
    EXPECT_EQ(webview.scripts[1].find("if (window.__SHELL_DOCUMENT__ === \"7\")"), 0u) << webview.scripts[1];
    EXPECT_NE(webview.scripts[1].find("runCallback(5"), std::string::npos) << webview.scripts[1];
    EXPECT_EQ(webview.scripts[2], "7:b()");
  }
}

TEST(DocumentWebView, AWebViewThatIsGoneAnswersSoAtOnceAndRunsNothing) {
  RecordingWebView webview({.label = "main"});
  webview.evaluate("a()");
  EXPECT_EQ(result_of([&](auto on_result) { webview.evaluate("b()", on_result); }), EvaluationResult("1"));
  EXPECT_EQ(result_of([&](auto on_result) { webview.call_async("c()", on_result); }), EvaluationResult("2"));
  EXPECT_EQ(webview.scripts, (std::vector<std::string>{"a()", "b()", "c()"}));

  webview.web_view_gone();
  webview.evaluate("d()");
  const EvaluationResult gone = std::unexpected(std::string(kWebViewGone));
  EXPECT_EQ(result_of([&](auto on_result) { webview.evaluate("e()", on_result); }), gone);
  EXPECT_EQ(result_of([&](auto on_result) { webview.call_async("f()", on_result); }), gone);
  EXPECT_EQ(webview.scripts.size(), 3u);
}

TEST(DocumentWebView, PostedTextsAndCommitsReachTheShellOnlyWhileTheWebViewIsThere) {
  std::vector<std::string> heard;
  RecordingWebView webview({
      .label = "main",
      .ipc_messages = [&heard](std::string_view label, PageDocument sender,
                               std::string text) { heard.push_back(std::string(label) + " " + sender.url + " " + text); },
      .on_document_replaced = [&heard] { heard.emplace_back("replaced"); },
  });
  webview.message_posted(kCurrent, "hello");
  webview.document_committed();
  webview.web_view_gone();
  webview.message_posted(kCurrent, "late");
  webview.document_committed();
  EXPECT_EQ(heard, (std::vector<std::string>{"main shell://localhost/ hello", "replaced"}));
}

TEST(DocumentWebView, SchemeRequestsCarryTheDocumentCurrentWhenTheyArriveAndNoneOnceTheWebViewIsGone) {
  std::vector<PageDocument> seen;
  auto webview = std::make_unique<RecordingWebView>(WebViewOptions{
      .label = "main",
      .schemes = {{.scheme = "ipc",
                   .handler =
                       [&seen](std::string_view label, const PageDocument& current, HttpRequest, Responder respond) {
                         EXPECT_EQ(label, "main");
                         seen.push_back(current);
                         respond(HttpResponse{});
                       }}},
  });
  ASSERT_EQ(webview->routed_schemes().size(), 1u);
  // An engine object may keep the handler after the web view has gone.
  const RoutedSchemeHandler handler = webview->routed_schemes().front().handler;
  const auto ask = [&handler] {
    bool answered = false;
    handler(HttpRequest{}, [&answered](HttpResponse) { answered = true; });
    EXPECT_TRUE(answered);
  };
  ask();
  webview->document_announced(kCurrent);
  ask();
  webview->web_view_gone();
  ask();
  webview->document_announced({8, "shell://localhost/"});
  webview.reset();
  ask();
  EXPECT_EQ(seen, (std::vector<PageDocument>{{}, kCurrent, {}, {}}));
}

}  // namespace
}  // namespace nuvri::platform
