# The built-in services and the opener.
target_sources(nuvri_shell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/services/app_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/channel_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/event_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/image_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/menu_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/opener_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/path_operations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/path_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/resources_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/webview_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/window_service.cpp)

# What the app service reports: the shell's own version. How the program was
# packaged comes with the application context (app/CMakeLists.txt).
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/services/app_service.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  "NUVRI_SHELL_VERSION=\"${PROJECT_VERSION}\"")
