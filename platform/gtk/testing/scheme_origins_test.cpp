// What the engine does with a page's fetch of a custom scheme, by the
// page's origin and by how the scheme is registered, in a bare WebKitGTK
// view: the facts the bridge's scheme transport rests on where the scheme
// cannot be registered as secure. WKWebView registers its schemes through
// the same scheme-handler path of the engine and offers no call that makes
// one secure, so there an https page's calls go by message posting.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/glib/gobject_ptr.h"
#include "platform/gtk/testing/bare_view.h"

namespace nuvri::platform::gtk {
namespace {

using testing::evaluate_json;
using testing::turn_until;

// Two calls as the transport makes them: a plain POST, and one with the
// bridge's own headers (which, under CORS, a preflight would have to allow).
constexpr const char* kPage = R"(<!doctype html><title>scheme</title><script>
  const call = (headers) => fetch('ipc://localhost/greet', {method: 'POST', body: '{}', headers})
      .then(async (r) => 'answered ' + r.headers.get('Shell-Response') + ' ' + await r.text(), () => 'failed');
  (async () => {
    const plain = await call({});
    const custom = await call({'Content-Type': 'application/json', 'Shell-Callback': '1', 'Shell-Invoke-Key': 'k'});
    window.result = plain + ' | ' + custom;
  })();
</script>)";

struct Scheme {
  std::vector<std::string> methods;  // of the requests the handler saw
};

void answer(WebKitURISchemeRequest* request, gpointer data) {
  static_cast<Scheme*>(data)->methods.emplace_back(webkit_uri_scheme_request_get_http_method(request));
  static constexpr const char* kBody = "\"hi\"";
  auto stream = GObjectPtr<GInputStream>::adopt(g_memory_input_stream_new_from_data(kBody, std::strlen(kBody), nullptr));
  auto response = GObjectPtr<WebKitURISchemeResponse>::adopt(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(std::strlen(kBody))));
  webkit_uri_scheme_response_set_content_type(response.get(), "application/json");
  // As the bridge's endpoint answers: any origin may read it and the header.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", "*");
  soup_message_headers_append(headers, "Access-Control-Expose-Headers", "Shell-Response");
  soup_message_headers_append(headers, "Shell-Response", "ok");
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// What the page got for its two calls, with the scheme registered secure or
// not and, either way, with no CORS registration of its own.
std::string fetch_from(const char* page_origin, bool secure, Scheme& scheme) {
  auto context = GObjectPtr<WebKitWebContext>::adopt(webkit_web_context_new_ephemeral());
  webkit_web_context_register_uri_scheme(context.get(), "ipc", answer, &scheme, nullptr);
  if (secure) {
    webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context.get()),
                                                           "ipc");
  }
  auto* view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(context.get()));
  GtkWidget* window = gtk_offscreen_window_new();
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  gtk_widget_show_all(window);
  webkit_web_view_load_html(view, kPage, page_origin);
  std::string result = "no result";
  turn_until([&] {
    auto read = evaluate_json(view, "typeof window.result === 'string' ? window.result : null");
    if (!read || *read == "null") return false;
    result = *read;
    return true;
  });
  gtk_widget_destroy(window);
  return result;
}

TEST(SchemeOrigins, AnHttpsPageReachesACustomSchemeOnlyWhenTheSchemeIsSecure) {
  gtk_init(nullptr, nullptr);
  struct Case {
    const char* origin;
    bool secure;
    const char* result;
    std::vector<std::string> methods;
  };
  const Case cases[] = {
      // Insecure content of a secure page: blocked before the handler sees it.
      {"https://app.example/", false, R"("failed | failed")", {}},
      {"https://app.example/", true, R"("answered ok \"hi\" | answered ok \"hi\"")", {"POST", "POST"}},
      // No secure page, no mixed content.
      {"http://app.example/", false, R"("answered ok \"hi\" | answered ok \"hi\"")", {"POST", "POST"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.origin) + (c.secure ? " secure" : " not secure"));
    Scheme scheme;
    EXPECT_EQ(fetch_from(c.origin, c.secure, scheme), c.result);
    // No preflight either, though the second call sends headers of its own:
    // a scheme with a handler needs no CORS registration to be read.
    EXPECT_EQ(scheme.methods, c.methods);
  }
}

}  // namespace
}  // namespace nuvri::platform::gtk
