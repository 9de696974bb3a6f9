# The web view of the macOS backend: the WKWebView, its configuration and
# delegates, the scheme handlers and the file drags it takes for the shell.
target_sources(nuvri_platform_cocoa PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/cocoa_drag.mm
  ${CMAKE_CURRENT_LIST_DIR}/cocoa_navigation_delegate.mm
  ${CMAKE_CURRENT_LIST_DIR}/cocoa_scheme_handler.mm
  ${CMAKE_CURRENT_LIST_DIR}/cocoa_script_messages.mm
  ${CMAKE_CURRENT_LIST_DIR}/cocoa_ui_delegate.mm
  ${CMAKE_CURRENT_LIST_DIR}/cocoa_webview.mm)
