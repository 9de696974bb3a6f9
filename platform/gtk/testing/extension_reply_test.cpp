// The web-process extension's way into the page for a posted call's reply,
// in a real engine: a bare WebKitGTK view with the extension loaded and no
// shell, so replies can be sent for any document, including one the page no
// longer shows, as a reply racing a navigation would be.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "platform/gtk/testing/bare_view.h"

namespace nuvri::platform::gtk {
namespace {

using testing::evaluate_json;
using testing::turn_until;

// The page records the calls it is given in place of the callback table.
constexpr const char* kPage = R"html(<!doctype html><html><head><script>
  window.seen = [];
  Object.defineProperty(window, "__SHELL_INTERNALS__", {
    value: { runCallback(id, value) { window.seen.push([id, value]); } },
  });
</script></head><body></body></html>)html";

class ExtensionReplies : public ::testing::Test {
 protected:
  void SetUp() override {
    gtk_init(nullptr, nullptr);
    context_ = webkit_web_context_new_ephemeral();
    webkit_web_context_set_web_extensions_directory(context_, NUVRI_TEST_WEB_PROCESS_DIR);
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, nullptr));
    g_signal_connect(view_, "user-message-received", G_CALLBACK(on_message), this);
    window_ = gtk_offscreen_window_new();
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    gtk_widget_show_all(window_);
  }

  void TearDown() override {
    g_signal_handlers_disconnect_by_data(view_, this);
    gtk_widget_destroy(window_);
    g_object_unref(context_);
  }

  static gboolean on_message(WebKitWebView*, WebKitUserMessage* message, gpointer self) {
    GVariant* parameters = webkit_user_message_get_parameters(message);
    if (g_strcmp0(webkit_user_message_get_name(message), "nuvri-document") != 0 || !parameters) return FALSE;
    guint64 id = 0;
    const char* url = nullptr;
    g_variant_get(parameters, "(t&s)", &id, &url);
    static_cast<ExtensionReplies*>(self)->document_ = id;
    return TRUE;
  }

  // Loads the page at `url` and returns its document's id, as announced.
  std::uint64_t load(const char* url) {
    document_ = 0;
    webkit_web_view_load_html(view_, kPage, url);
    EXPECT_TRUE(turn_until([&] { return document_ != 0 && !webkit_web_view_is_loading(view_); }));
    return document_;
  }

  void reply(std::uint64_t document, std::uint32_t callback, const char* value_json) {
    std::array<GVariant*, 3> members{g_variant_new_uint64(document), g_variant_new_uint32(callback),
                                     g_variant_new_string(value_json)};
    webkit_web_view_send_message_to_page(
        view_, webkit_user_message_new("nuvri-callback", g_variant_new_tuple(members.data(), members.size())),
        nullptr, nullptr, nullptr);
  }

  WebKitWebContext* context_ = nullptr;
  WebKitWebView* view_ = nullptr;
  GtkWidget* window_ = nullptr;
  std::uint64_t document_ = 0;
};

// Only the document named gets the call: a reply for the document before,
// or for one the page never had, finds nothing to run, and text that is not
// JSON settles nothing. The page's record comes after the last message, so
// everything sent before it has been handled.
TEST_F(ExtensionReplies, ReachOnlyTheDocumentTheyNameAsJson) {
  const std::uint64_t first = load("http://service.example/first.html");
  ASSERT_NE(first, 0u);
  const std::uint64_t second = load("http://service.example/second.html");
  ASSERT_NE(second, 0u);
  ASSERT_NE(second, first);

  reply(first, 1, "\"for the first document\"");
  reply(second + 1, 2, "\"for no document\"");
  reply(second, 3, "{not json");
  reply(second, 4, R"({"__proto__": {"x": 1}, "list": [1, "two"]})");
  reply(second, 5, "");
  ASSERT_TRUE(turn_until([&] {
    const auto seen = evaluate_json(view_, "window.seen.length");
    return seen && *seen == "2";
  }));
  EXPECT_EQ(evaluate_json(view_, "JSON.stringify(window.seen)").value_or("no answer"),
            R"("[[4,{\"__proto__\":{\"x\":1},\"list\":[1,\"two\"]}],[5,null]]")");
}

}  // namespace
}  // namespace nuvri::platform::gtk
