#pragma once
// The user messages between the web-process extension (extension.cpp) and
// the web view (gtk_webview.cpp): their names and GVariant formats.
//
// To the web view:
//   kDocumentMessage (ts):  a document of the main frame is now the page
//                           (a new one, or one restored from the page cache):
//                           document id, document URL.
//   kPostedMessage  (tss):  document id, document URL, the posted text.
//
// From the web view:
//   kCallbackMessage (tus): document id, callback id, the JSON text of a value:
//                           window.__SHELL_INTERNALS__.runCallback(id, value)
//                           in that document, if it is still the page.

namespace nuvri::platform::gtk::web_process {

inline constexpr const char* kDocumentMessage = "nuvri-document";
inline constexpr const char* kDocumentFormat = "(ts)";
inline constexpr const char* kPostedMessage = "nuvri-posted";
inline constexpr const char* kPostedFormat = "(tss)";
inline constexpr const char* kCallbackMessage = "nuvri-callback";
inline constexpr const char* kCallbackFormat = "(tus)";

}  // namespace nuvri::platform::gtk::web_process
