# What the web view does with a page's requests (navigation, new windows,
# downloads, dialogs, permissions, file inputs).
target_sources(nuvri_platform_gtk PRIVATE ${CMAKE_CURRENT_LIST_DIR}/gtk_request_policies.cpp)
