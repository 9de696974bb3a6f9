#pragma once
#include <webkit2/webkit2.h>

#include <string>

namespace nuvri::platform::gtk {

// Decides what the web view does with what a page asks of its browser beyond
// showing itself: navigations go ahead, new windows and downloads are refused,
// script dialogs are answered silently, file inputs get the standard open
// dialog and camera or microphone access is asked of the user. The same for
// every page, for the life of the view; nothing is kept between requests.
void install_request_policies(WebKitWebView* view);

// Tells the policies which document is in the view's main frame (its URL as
// the document reports it): a prompt names the origin of the document that
// asks, not the URL the view has moved on to.
void note_document(WebKitWebView* view, const std::string& url);

}  // namespace nuvri::platform::gtk
