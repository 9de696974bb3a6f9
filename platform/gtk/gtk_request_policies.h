#pragma once
#include <webkit2/webkit2.h>

namespace nuvri::platform::gtk {

class GtkWebView;

// Decides what the web view does with what a page asks of its browser beyond
// showing itself: navigations go ahead, new windows, downloads, prints and
// element full screen are refused, script dialogs are answered silently,
// file inputs get the standard open dialog and camera or microphone access
// is asked of the user. The same for every page, for the life of the view;
// nothing is kept between requests.
// A prompt names the origin of the document that asks, the one `webview`
// holds as its document (not the URL the view has moved on to); `webview`
// is the object that owns `view`.
void install_request_policies(WebKitWebView* view, GtkWebView& webview);

}  // namespace nuvri::platform::gtk
