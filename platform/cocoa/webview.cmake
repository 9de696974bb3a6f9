# The WKWebView side of the backend. A stand-in naming the one source the
# window needs (CocoaWebView, declared in cocoa_webview.h); the web view's
# own fragment lists all of its files.
target_sources(nuvri_platform_cocoa PRIVATE ${CMAKE_CURRENT_LIST_DIR}/cocoa_webview.mm)
