// The engine's floor for the bridge: the least a WebKitGTK program does to
// carry a call from a page to native code and back, over a custom scheme and
// over a script message handler. It runs the page loops of the shell's
// bridge bench, and prints their figures as one JSON line on standard output:
//   {"scheme": {"sequentialUs", "concurrentUs"}, "schemeWithHeaders": {...},
//    "message": {...}, "messageWithProtocol": {...}, "transfer": {"mibPerSecond"}}
// Both schemes are registered as the shell registers its own (secure and
// CORS-enabled), and the page calls across origins as a shell page does, so
// what the shell adds on top is all that separates the two.
//   nuvri_floor_bridge
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "bench/bridge_loops.h"
#include "platform/glib/gobject_ptr.h"

namespace {

using nuvri::platform::gtk::GBytesPtr;
using nuvri::platform::gtk::GCharPtr;
using nuvri::platform::gtk::GErrorPtr;
using nuvri::platform::gtk::GObjectPtr;

constexpr const char* kPageScheme = "floorpage";
constexpr const char* kCallScheme = "floorcall";
constexpr std::string_view kPage = "<!doctype html><html><head><title>floor</title></head><body></body></html>";

struct ByteArrayDeleter {
  void operator()(GByteArray* array) const { g_byte_array_unref(array); }
};
using GByteArrayPtr = std::unique_ptr<GByteArray, ByteArrayDeleter>;

void answer(WebKitURISchemeRequest* request, GBytesPtr body, const char* content_type, bool as_bridge = false) {
  auto stream = GObjectPtr<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(body.get()));
  auto response = GObjectPtr<WebKitURISchemeResponse>::adopt(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(g_bytes_get_size(body.get()))));
  webkit_uri_scheme_response_set_content_type(response.get(), content_type);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", content_type);
  // The page is of another origin, as a shell page is to the "ipc" scheme.
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", "*");
  if (as_bridge) {
    soup_message_headers_append(headers, "Access-Control-Expose-Headers", "Shell-Response");
    soup_message_headers_append(headers, "Shell-Response", "ok");
  }
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// The whole request body, read in large steps into one growing buffer that
// becomes the reply without a further copy.
GBytesPtr read_body(WebKitURISchemeRequest* request) {
  GByteArrayPtr bytes{g_byte_array_new()};
  auto stream = GObjectPtr<GInputStream>::adopt(webkit_uri_scheme_request_get_http_body(request));
  constexpr guint kChunk = 1u << 20;
  while (stream) {
    const guint used = bytes->len;
    g_byte_array_set_size(bytes.get(), used + kChunk);
    const gssize got = g_input_stream_read(stream.get(), bytes->data + used, kChunk, nullptr, nullptr);
    g_byte_array_set_size(bytes.get(), used + static_cast<guint>(got > 0 ? got : 0));
    if (got <= 0) break;
  }
  return GBytesPtr{g_byte_array_free_to_bytes(bytes.release())};
}

void on_page_request(WebKitURISchemeRequest* request, gpointer) {
  answer(request, GBytesPtr{g_bytes_new_static(kPage.data(), kPage.size())}, "text/html");
}

// "/ping" answers 1 at once, and "/bridge-ping" too with the response
// headers of the shell's bridge; "/echo" answers the request's bytes.
void on_call_request(WebKitURISchemeRequest* request, gpointer) {
  const std::string_view path = webkit_uri_scheme_request_get_path(request);
  if (path == "/echo") {
    answer(request, read_body(request), "application/octet-stream");
    return;
  }
  static constexpr std::string_view kOne = "1";
  answer(request, GBytesPtr{g_bytes_new_static(kOne.data(), kOne.size())}, "application/json", path == "/bridge-ping");
}

void register_scheme(WebKitWebContext* context, const char* scheme, WebKitURISchemeRequestCallback handler) {
  webkit_web_context_register_uri_scheme(context, scheme, handler, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);
}

void evaluate(gpointer view, const std::string& script) {
  webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(view), script.data(), static_cast<gssize>(script.size()),
                                      nullptr, nullptr, nullptr, nullptr, nullptr);
}

// The page posts a call's id; the answer resolves that call's promise.
void on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer view) {
  const gint32 id = jsc_value_to_int32(webkit_javascript_result_get_js_value(result));
  evaluate(view, "floorReply(" + std::to_string(id) + ", 1)");
}

// The page posts a text of the bridge's message form; the answer is the
// bridge's reply script for the id after "callback":, found by a plain search.
void on_protocol_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer view) {
  const GCharPtr text{jsc_value_to_string(webkit_javascript_result_get_js_value(result))};
  static constexpr std::string_view kField = "\"callback\":";
  const char* at = text ? std::strstr(text.get(), kField.data()) : nullptr;
  if (!at) return;
  const unsigned long id = std::strtoul(at + kField.size(), nullptr, 10);
  evaluate(view, "window.__SHELL_INTERNALS__.runCallback(" + std::to_string(id) + ", 1)");
}

// A fetch of the floor's call scheme carrying the protocol's headers, with
// an invoke key of the bridge's length: the request the shell's bench warms
// up with.
std::string floor_protocol_fetch() {
  return nuvri::bench::protocol_fetch("floorcall://localhost/bridge-ping", "\"0123456789abcdefghij\"");
}

// The loops run in the order of the shell's bench (bare before protocol,
// the transfer between the transports): a page's later loops run faster.
std::string bench_body() {
  // The same warm-up as the shell's, before any measured loop.
  std::string body = "await (async () => {";
  body.append(floor_protocol_fetch()).append(nuvri::bench::kWarmUpLoop).append("})();");
  body.append(R"js(
    const scheme = await (async () => {
      const roundTrip = () =>
        fetch("floorcall://localhost/ping", { method: "POST", body: "{}" }).then((response) => response.json());
  )js");
  body.append(nuvri::bench::kRoundTripLoops);
  // The same calls carrying what every bridge call carries: its four request
  // headers (an invoke key of the bridge's length), and a read of the
  // response's two. What the engine spends on those is part of any bridge
  // that speaks this protocol, however lean, so the bench reports it apart.
  body.append(R"js(
    })();
    const schemeWithHeaders = await (async () => {
  )js");
  body.append(floor_protocol_fetch());
  body.append(nuvri::bench::kRoundTripLoops);
  body.append(R"js(
    })();
    const transferred = await (async () => {
      const transfer = (bytes) =>
        fetch("floorcall://localhost/echo", { method: "POST", body: bytes }).then((response) => response.arrayBuffer());
  )js");
  body.append(nuvri::bench::kTransferLoop);
  body.append(R"js(
    })();
    const message = await (async () => {
      const pending = new Map();
      let next = 0;
      window.floorReply = (id, value) => {
        const resolve = pending.get(id);
        pending.delete(id);
        resolve(value);
      };
      const handler = window.webkit.messageHandlers.floor;
      const roundTrip = () =>
        new Promise((resolve) => {
          const id = next++;
          pending.set(id, resolve);
          handler.postMessage(id);
        });
  )js");
  body.append(nuvri::bench::kRoundTripLoops);
  // The same calls as posted texts of the bridge's form (its fields, a key of
  // its length, ids of its size) answered by a script of the bridge's reply
  // form through a lookup under window: the engine's share of that protocol.
  body.append(R"js(
    })();
    const messageWithProtocol = await (async () => {
      const pending = new Map();
      let next = 3000000000;
      const key = "0123456789abcdefghij";
      Object.defineProperty(window, "__SHELL_INTERNALS__", {
        value: {
          runCallback(id, value) {
            const resolve = pending.get(id);
            pending.delete(id);
            resolve(value);
          },
        },
      });
      const handler = window.webkit.messageHandlers.floorProtocol;
      const roundTrip = () =>
        new Promise((resolve) => {
          const callback = next++;
          const error = next++;
          pending.set(callback, resolve);
          handler.postMessage(JSON.stringify({
            __SHELL_INVOKE_KEY__: key,
            cmd: "plugin:bench|ping",
            callback,
            error,
            options: { customProtocolIpcBlocked: true },
            payload: {},
          }));
        });
  )js");
  body.append(nuvri::bench::kRoundTripLoops);
  body.append(R"js(
    })();
    return { scheme, schemeWithHeaders, message, messageWithProtocol, transfer: transferred };
  )js");
  return body;
}

int g_status = 1;

void on_finished(GObject* view, GAsyncResult* result, gpointer) {
  GError* raw_error = nullptr;
  auto value = GObjectPtr<JSCValue>::adopt(
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &raw_error));
  const GErrorPtr error{raw_error};
  if (value) {
    const GCharPtr json{jsc_value_to_json(value.get(), 0)};
    std::printf("%s\n", json ? json.get() : "null");
    std::fflush(stdout);
    g_status = 0;
  } else {
    std::fprintf(stderr, "nuvri_floor_bridge: %s\n", error ? error->message : "the page loops failed");
  }
  gtk_main_quit();
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  g_signal_handlers_disconnect_by_func(view, reinterpret_cast<gpointer>(on_load_changed), nullptr);
  const std::string body = bench_body();
  webkit_web_view_call_async_javascript_function(view, body.data(), static_cast<gssize>(body.size()), nullptr,
                                                 nullptr, nullptr, nullptr, on_finished, nullptr);
}

}  // namespace

int main() {
  gtk_init(nullptr, nullptr);
  WebKitWebContext* context = webkit_web_context_get_default();
  register_scheme(context, kPageScheme, on_page_request);
  register_scheme(context, kCallScheme, on_call_request);

  auto content = GObjectPtr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
  webkit_user_content_manager_register_script_message_handler(content.get(), "floor");
  webkit_user_content_manager_register_script_message_handler(content.get(), "floorProtocol");

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
  // The window owns the view once it is added (the view starts floating).
  GtkWidget* view = GTK_WIDGET(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content.get(), nullptr));
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(content.get(), "script-message-received::floor", G_CALLBACK(on_script_message), view);
  g_signal_connect(content.get(), "script-message-received::floorProtocol", G_CALLBACK(on_protocol_message), view);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "floorpage://localhost/");
  gtk_widget_show_all(window);
  gtk_main();
  return g_status;
}
