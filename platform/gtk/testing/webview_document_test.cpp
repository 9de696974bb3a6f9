// The GTK web view's evaluation into one document, in a real engine with the
// web-process extension loaded: the view's own record of its document is
// only the first check. An announcement the view took for a document the
// page does not hold (one it got from elsewhere than the page's extension,
// or one that arrived after the page moved on) must not make the page run a
// script meant for that document: the page compares the id itself.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/gtk/gtk_event_loop.h"
#include "platform/gtk/gtk_web_context.h"
#include "platform/gtk/gtk_webview.h"
#include "platform/gtk/testing/bare_view.h"
#include "platform/gtk/web_process/messages.h"

namespace nuvri::platform::gtk {
namespace {

using testing::evaluate_json;
using testing::turn_until;

class WebViewDocuments : public ::testing::Test {
 protected:
  void SetUp() override {
    gtk_init(nullptr, nullptr);
    load_web_process_extension(NUVRI_TEST_WEB_PROCESS_DIR);
    webview_ = std::make_unique<GtkWebView>(
        loop_, WebViewOptions{.label = "main", .url = "data:text/html,<!doctype html><title>page</title>"});
    window_ = gtk_offscreen_window_new();
    gtk_container_add(GTK_CONTAINER(window_), webview_->widget());
    gtk_widget_show_all(window_);
    ASSERT_TRUE(turn_until([&] { return webview_->document().id != 0 && !webkit_web_view_is_loading(view()); }));
  }

  void TearDown() override {
    webview_.reset();
    gtk_widget_destroy(window_);
  }

  WebKitWebView* view() const { return WEBKIT_WEB_VIEW(webview_->widget()); }

  // Hands the view a document announcement as if its page had sent it.
  void announce(const PageDocument& document) {
    auto message = GObjectPtr<WebKitUserMessage>::adopt(WEBKIT_USER_MESSAGE(g_object_ref_sink(
        webkit_user_message_new(web_process::kDocumentMessage,
                                g_variant_new(web_process::kDocumentFormat, document.id, document.url.c_str())))));
    gboolean handled = FALSE;
    g_signal_emit_by_name(view(), "user-message-received", message.get(), &handled);
    ASSERT_TRUE(handled);
  }

  EvaluationResult evaluate_in_with_result(const PageDocument& document, const std::string& script) {
    std::optional<EvaluationResult> result;
    webview_->evaluate_in(document, script, [&](EvaluationResult answer) { result = std::move(answer); });
    EXPECT_TRUE(turn_until([&] { return result.has_value(); }));
    return result.value_or(std::unexpected(std::string("no answer")));
  }

  GtkEventLoop loop_;
  std::unique_ptr<GtkWebView> webview_;
  GtkWidget* window_ = nullptr;
};

TEST_F(WebViewDocuments, AScriptForADocumentThePageDoesNotHoldNeverRuns) {
  const PageDocument page = webview_->document();
  webview_->evaluate_in(page, "window.ran = ['the page'];");
  EXPECT_EQ(evaluate_in_with_result(page, "window.ran.push('the page, with a result'); 2").value_or("no answer"),
            "2");

  const PageDocument other{page.id + 1, page.url};
  announce(other);
  ASSERT_EQ(webview_->document().id, other.id) << "the view took the announcement";
  webview_->evaluate_in(other, "window.ran.push('another document');");
  const EvaluationResult refused =
      evaluate_in_with_result(other, "window.ran.push('another document, with a result'); 3");
  ASSERT_FALSE(refused) << *refused;
  EXPECT_NE(refused.error().find("the document is gone"), std::string::npos) << refused.error();
  EXPECT_EQ(evaluate_json(view(), "JSON.stringify(window.ran)").value_or("no answer"),
            R"("[\"the page\",\"the page, with a result\"]")");
}

}  // namespace
}  // namespace nuvri::platform::gtk
