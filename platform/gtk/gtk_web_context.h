#pragma once
#include <webkit2/webkit2.h>

#include <filesystem>
#include <string_view>

#include "platform/common/document_webview.h"
#include "platform/platform.h"

namespace nuvri::platform::gtk {

// The process's one web context: the default persistent website data store,
// with cookies kept between runs, and the custom schemes registered once.
WebKitWebContext* shared_web_context();

// Has every web process of the context load the extension in `dir`. Must
// come before the first web view is made.
void load_web_process_extension(const std::filesystem::path& dir);

// Routes requests of `scheme` from `view` to `handler` (registering the scheme
// with the context the first time it is seen). Requests from a view that has
// no handler for the scheme are refused.
void route_scheme(EventLoop& loop, WebKitWebView* view, const RoutedScheme& registration);
// Forgets every route of a web view that is going away.
void forget_scheme_routes(WebKitWebView* view);

}  // namespace nuvri::platform::gtk
