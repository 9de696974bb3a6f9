#include "platform/gtk/gtk_web_context.h"

#include <libsoup/soup.h>

#include <algorithm>
#include <array>
#include <expected>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/common/body_stream.h"
#include "platform/common/pending_request.h"
#include "platform/common/website_data.h"
#include "platform/glib/gobject_ptr.h"

namespace nuvri::platform::gtk {
namespace {

// Each route keeps the loop of the desktop its view belongs to: a process may
// make one desktop after another (tests do), and a scheme is registered with
// the engine only once.
struct Route {
  RoutedSchemeHandler handler;
  EventLoop* loop = nullptr;
};

using SchemeRoutes = std::map<WebKitWebView*, Route>;

// Main-thread only, like everything that touches the engine.
std::map<std::string, SchemeRoutes, std::less<>>& scheme_table() {
  static std::map<std::string, SchemeRoutes, std::less<>> table;
  return table;
}

HttpHeaders request_headers(WebKitURISchemeRequest* request) {
  HttpHeaders headers;
  // A bridge call carries about eight; growing one by one moved them thrice.
  headers.reserve(16);
  if (SoupMessageHeaders* soup = webkit_uri_scheme_request_get_http_headers(request)) {
    soup_message_headers_foreach(
        soup,
        [](const char* name, const char* value, gpointer out) {
          static_cast<HttpHeaders*>(out)->push_back({name, value});
        },
        &headers);
  }
  return headers;
}

// Small bodies, which are most (a few bytes of JSON), come through a buffer
// on the stack, which is never zero-filled.
//
// A body that fills that buffer is read straight into the vector, which first
// reserves a large span of address space: the engine declares no length for
// the body, and each page of a large body is then written once, by the read
// itself, never moved by the vector growing or copied from blocks. Pages of
// the reserve that the body does not reach are never touched, so they cost no
// memory.
//
// Only a stream read to its end is the body (body_stream.h): a read that
// fails fails the body, and no call runs on part of its arguments.
std::expected<std::vector<std::uint8_t>, std::string> request_body(WebKitURISchemeRequest* request) {
  std::vector<std::uint8_t> body;
  auto stream = GObjectPtr<GInputStream>::adopt(webkit_uri_scheme_request_get_http_body(request));
  if (!stream) return body;
  std::array<std::uint8_t, 16384> chunk;  // left uninitialised on purpose
  for (;;) {
    const gssize got = g_input_stream_read(stream.get(), chunk.data(), chunk.size(), nullptr, nullptr);
    if (got < 0) return std::unexpected(std::string(kBodyReadFailed));
    if (got == 0) return body;
    body.insert(body.end(), chunk.data(), chunk.data() + got);
    if (static_cast<std::size_t>(got) == chunk.size()) break;
  }
  // Past the reserve the vector grows as vectors do.
  constexpr std::size_t kReserve = std::size_t{64} << 20;
  constexpr std::size_t kLargestStep = std::size_t{1} << 20;
  body.reserve(kReserve);
  for (;;) {
    // Only the step about to be read is zero-filled, and steps grow with the
    // body, so a body of a few more KiB does not fill a MiB.
    const std::size_t used = body.size();
    const std::size_t step = std::clamp(used, chunk.size(), kLargestStep);
    body.resize(used + step);
    const gssize got = g_input_stream_read(stream.get(), body.data() + used, step, nullptr, nullptr);
    if (got < 0) return std::unexpected(std::string(kBodyReadFailed));
    body.resize(used + static_cast<std::size_t>(got));
    if (got == 0) return body;
  }
}

void finish_request(WebKitURISchemeRequest* request, HttpResponse response) {
  const auto size = static_cast<gint64>(response.body.size());
  // The body moves into the GBytes without a copy; GLib frees it when the
  // engine has read it.
  auto owned = std::make_unique<std::vector<std::uint8_t>>(std::move(response.body));
  const auto* data = owned->data();
  const auto length = owned->size();
  GBytesPtr bytes{g_bytes_new_with_free_func(
      data, length, [](gpointer vector) { std::unique_ptr<std::vector<std::uint8_t>>{static_cast<std::vector<std::uint8_t>*>(vector)}; },
      owned.release())};
  auto stream = GObjectPtr<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
  auto reply = GObjectPtr<WebKitURISchemeResponse>::adopt(webkit_uri_scheme_response_new(stream.get(), size));
  webkit_uri_scheme_response_set_status(reply.get(), static_cast<guint>(response.status), nullptr);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const HttpHeader& header : response.headers) {
    // The engine takes the MIME type from its own field, while scripts read
    // the header list: set both.
    if (g_ascii_strcasecmp(header.name.c_str(), "Content-Type") == 0) {
      webkit_uri_scheme_response_set_content_type(reply.get(), header.value.c_str());
    }
    soup_message_headers_append(headers, header.name.c_str(), header.value.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(reply.get(), headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, reply.get());
}

using RequestHandle = GObjectPtr<WebKitURISchemeRequest>;

void finish_pending_request(RequestHandle& request, HttpResponse response) {
  finish_request(request.get(), std::move(response));
}

using PendingSchemeRequest = PendingRequest<RequestHandle, decltype(&finish_pending_request)>;

void on_scheme_request(WebKitURISchemeRequest* request, gpointer scheme_name) {
  const auto& table = scheme_table();
  const auto routes = table.find(static_cast<const char*>(scheme_name));
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
  const Route* route = nullptr;
  if (routes != table.end()) {
    if (const auto found = routes->second.find(view); found != routes->second.end()) route = &found->second;
  }
  if (!route) {
    GErrorPtr error{g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "no handler for this web view")};
    webkit_uri_scheme_request_finish_error(request, error.get());
    return;
  }
  auto body = request_body(request);
  if (!body) {
    // The request fails as a network error would; the page's transport
    // sends the call again by posting.
    GErrorPtr error{g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, body.error().c_str())};
    webkit_uri_scheme_request_finish_error(request, error.get());
    return;
  }
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  HttpRequest plain{
      .method = method ? method : "GET",
      .url = webkit_uri_scheme_request_get_uri(request),
      .headers = request_headers(request),
      .body = std::move(*body),
  };
  auto pending =
      std::make_shared<PendingSchemeRequest>(*route->loop, RequestHandle::retain(request), &finish_pending_request);
  route->handler(std::move(plain), [pending](HttpResponse response) { pending->answer(std::move(response)); });
}

}  // namespace

WebKitWebContext* shared_web_context() {
  static WebKitWebContext* context = [] {
    WebKitWebContext* made = webkit_web_context_get_default();
    WebKitWebsiteDataManager* data = webkit_web_context_get_website_data_manager(made);
    const char* program = g_get_prgname();
    const std::string cookies = cookie_store_path(g_get_user_data_dir(), program ? program : "").string();
    webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(data), cookies.c_str(),
                                                 WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    return made;
  }();
  return context;
}

void load_web_process_extension(const std::filesystem::path& dir) {
  webkit_web_context_set_web_extensions_directory(shared_web_context(), dir.c_str());
}

void route_scheme(EventLoop& loop, WebKitWebView* view, const RoutedScheme& registration) {
  auto& table = scheme_table();
  auto [routes, inserted] = table.try_emplace(registration.scheme);
  if (inserted) {
    WebKitWebContext* context = shared_web_context();
    // The key outlives the context's use of it: map nodes do not move.
    webkit_web_context_register_uri_scheme(context, routes->first.c_str(), on_scheme_request,
                                           const_cast<char*>(routes->first.c_str()), nullptr);
    // Pages of other origins (https ones included) call these schemes with fetch.
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, routes->first.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, routes->first.c_str());
  }
  routes->second[view] = Route{registration.handler, &loop};
}

void forget_scheme_routes(WebKitWebView* view) {
  for (auto& [scheme, routes] : scheme_table()) routes.erase(view);
}

}  // namespace nuvri::platform::gtk
